#pragma once

// A range of data values: from `location` over `length` (which may be negative or zero).
struct ChartRange {
  double location = 0;
  double length = 1;

  double end() const { return location + length; }
  double minLimit() const { return length < 0 ? end() : location; }
  double maxLimit() const { return length < 0 ? location : end(); }
  double midPoint() const { return location + length / 2; }
  bool contains(double v) const { return v >= minLimit() && v <= maxLimit(); }
  bool operator==(const ChartRange&) const = default;
};
