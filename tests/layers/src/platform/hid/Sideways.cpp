// Planted: one platform role reaches into another that it may not use.
#include "platform/window/Window.h"
#include "platform/loop/RunLoop.h"
