#pragma once

#include <QtGlobal>

#include <optional>

// The limits, major interval and label decimals that an axis gets for a range of values.
struct AxisScale {
  // Number-formatter style codes of the labels.
  static constexpr quint64 kDecimalStyle = 1;
  static constexpr quint64 kScientificStyle = 4;

  quint64 labelNumberStyle = kDecimalStyle;
  double majorInterval = 0;
  double decimals = 0;  // fewest and most fraction digits alike
  double minimum = 0;
  double maximum = 0;

  // The scale for lo…hi in `intervals` major intervals. A range of one value is first widened by 1
  // on both sides (by 0.5 when it lies within ±1), so the interval is never 0; so is a range too
  // narrow for its magnitude (an interval below the spacing of doubles there), by as much as it
  // takes to give distinct ticks. Spans beyond the largest double are worked out in halves, and the
  // limits are kept finite. None when there is nothing to scale (lo above hi, as for limits that
  // no value reached, or a value that is not finite).
  static std::optional<AxisScale> fromRange(double lo, double hi, int intervals);

  bool operator==(const AxisScale&) const = default;
};
