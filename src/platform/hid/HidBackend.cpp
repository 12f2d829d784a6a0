/*
 * Keeps the abstract backend's constructor and destructor out of its header.
 */
#include "platform/hid/HidBackend.h"

HidBackend::HidBackend(QObject* parent) : QObject(parent) {}

HidBackend::~HidBackend() = default;
