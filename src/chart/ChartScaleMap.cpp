#include "chart/ChartScaleMap.h"

#include <cmath>

bool ChartScaleMap::degenerate() const {
  return !std::isfinite(m_data.location()) || !std::isfinite(m_data.end()) ||
         m_data.halfLength() == 0;
}

double ChartScaleMap::transform(double value) const {
  if (degenerate()) return m_viewStart + m_viewLength / 2;
  return m_viewStart + (value / 2 - m_data.location() / 2) / m_data.halfLength() * m_viewLength;
}

double ChartScaleMap::invTransform(double position) const {
  if (degenerate() || m_viewLength == 0) return m_data.location();
  const double fraction = (position - m_viewStart) / m_viewLength;
  return (m_data.location() / 2 + fraction * m_data.halfLength()) * 2;
}
