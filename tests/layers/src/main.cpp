// Within the layers: the application may use every library.
#include "app/VORNAppDelegate.h"
#include "platform/hid/HidManager.h"
