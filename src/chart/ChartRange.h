#pragma once

// A range of data values: from `location` over `length` (which may be negative or zero). Held in
// extended precision, so that a range between any two finite doubles (say -1e308 to 1.7e308) has
// a finite length and maps its values; its ends are read back as doubles.
struct ChartRange {
  long double location = 0;
  long double length = 1;

  double end() const { return double(location + length); }
  double minLimit() const { return length < 0 ? end() : double(location); }
  double maxLimit() const { return length < 0 ? double(location) : end(); }
  double midPoint() const { return double(location + length / 2); }
  bool contains(double v) const { return v >= minLimit() && v <= maxLimit(); }
  bool operator==(const ChartRange&) const = default;
};
