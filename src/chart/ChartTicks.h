#pragma once

#include "chart/ChartRange.h"

#include <QList>

#include <algorithm>

// Tick values of an axis, computed apart from drawing them.
struct ChartTicks {
  QList<double> major;
  QList<double> minor;

  // Majors at every multiple of `interval` (counted from `origin`) inside the range, and
  // `minorPerInterval` evenly spaced minors between neighbouring multiples. No ticks for an
  // interval that is not a positive number, a range that is not finite, an interval below the
  // spacing of doubles at the range's magnitude, or more than `maxMajor` majors (a range far wider
  // than its interval; a caller may pass the axis' length in pixels).
  // The most majors an axis `pixels` long shows: closer ones could not be told apart.
  static int maxMajorFor(double pixels) { return int(std::clamp(pixels, 1.0, 1e6)); }
  static ChartTicks fixedInterval(const ChartRange& range, double interval, int minorPerInterval,
                                  double origin = 0, int maxMajor = kMaxTicks);

  static constexpr int kMaxTicks = 2000;
};
