/*
 * Counts open sessions on the main run loop, so they nest.
 */
#include "platform/loop/ModalSession.h"

#include "platform/loop/RunLoop.h"

ModalSession::ModalSession() { RunLoop::main().beginModal(); }

ModalSession::~ModalSession() { RunLoop::main().endModal(); }
