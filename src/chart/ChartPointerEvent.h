#pragma once

#include <Qt>

// What a pointer callback learns of the event besides its point.
struct ChartPointerEvent {
  int clickCount = 1;  // 2 for the press and release of a double click
  Qt::KeyboardModifiers modifiers;
};
