#pragma once

// A range of data values: from `location` over `length` (which may be negative or zero). It holds
// its two ends, so that a range between any two finite doubles (say -1e308 to 1.7e308) stays
// finite though its length is not; what is computed from both ends is computed from their halves.
class ChartRange {
 public:
  constexpr ChartRange() = default;
  constexpr ChartRange(double location, double length)
      : m_location(location), m_end(location + length) {}
  // From `location` to `end`, which may lie below it.
  static constexpr ChartRange between(double location, double end) {
    ChartRange range;
    range.m_location = location;
    range.m_end = end;
    return range;
  }

  double location() const { return m_location; }
  double end() const { return m_end; }
  // Beyond the largest double for ranges wider than it.
  double length() const { return m_end - m_location; }
  // Half the length, finite for any finite ends.
  double halfLength() const { return m_end / 2 - m_location / 2; }
  double minLimit() const { return m_end < m_location ? m_end : m_location; }
  double maxLimit() const { return m_end < m_location ? m_location : m_end; }
  bool contains(double v) const { return v >= minLimit() && v <= maxLimit(); }
  // The same range moved by `distance`.
  ChartRange movedBy(double distance) const {
    return between(m_location + distance, m_end + distance);
  }
  bool operator==(const ChartRange&) const = default;

 private:
  double m_location = 0;
  double m_end = 1;
};
