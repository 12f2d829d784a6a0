#include "chart/ChartScaleMap.h"

#include <cmath>

bool ChartScaleMap::degenerate() const {
  return !std::isfinite(m_data.location) || !std::isfinite(m_data.length) || m_data.length == 0;
}

double ChartScaleMap::transform(double value) const {
  if (degenerate()) return m_viewStart + m_viewLength / 2;
  return m_viewStart + (value - m_data.location) / m_data.length * m_viewLength;
}

double ChartScaleMap::invTransform(double position) const {
  if (degenerate() || m_viewLength == 0) return m_data.location;
  return m_data.location + (position - m_viewStart) / m_viewLength * m_data.length;
}
