#pragma once

#include "chart/ChartRange.h"

#include <QList>

// Tick values of an axis, computed apart from drawing them.
struct ChartTicks {
  QList<double> major;
  QList<double> minor;

  // Majors at every multiple of `interval` (counted from `origin`) inside the range, and
  // `minorPerInterval` evenly spaced minors between neighbouring multiples. No ticks for an
  // interval that is not a positive number, a range that is not finite, or more than kMaxTicks
  // majors (a range far wider than its interval).
  static ChartTicks fixedInterval(const ChartRange& range, double interval, int minorPerInterval,
                                  double origin = 0);

  static constexpr int kMaxTicks = 2000;
};
