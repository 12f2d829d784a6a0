/*
 * Ties the main run loop's beginModal and endModal to an object's lifetime.
 */
#include "ModalSession.h"

#include "RunLoop.h"

ModalSession::ModalSession() { RunLoop::main().beginModal(); }

ModalSession::~ModalSession() { RunLoop::main().endModal(); }
