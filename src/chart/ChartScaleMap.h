#pragma once

#include "chart/ChartRange.h"

// The one mapping between data values of an axis and view positions (points): drawing, hit tests
// and zoom all go through it. A range without length maps every value to the middle of the view
// interval, and every position to the range's location.
class ChartScaleMap {
 public:
  ChartScaleMap() = default;
  ChartScaleMap(const ChartRange& data, double viewStart, double viewLength)
      : m_data(data), m_viewStart(viewStart), m_viewLength(viewLength) {}

  double transform(double value) const;
  double invTransform(double position) const;

  const ChartRange& data() const { return m_data; }
  double viewStart() const { return m_viewStart; }
  double viewLength() const { return m_viewLength; }

  bool operator==(const ChartScaleMap&) const = default;

 private:
  bool degenerate() const;

  ChartRange m_data;
  double m_viewStart = 0;
  double m_viewLength = 0;
};
