#include "VORNAppDelegate.h"

VORNAppDelegate::VORNAppDelegate(QObject* parent) : QObject(parent) {}

VORNAppDelegate::~VORNAppDelegate() = default;
