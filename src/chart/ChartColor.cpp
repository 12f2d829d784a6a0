#include "chart/ChartColor.h"

#include <algorithm>
#include <cmath>

namespace {
double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
}  // namespace

QColor ChartColor::toQColor() const {
  return QColor::fromRgbF(float(unit(m_red)), float(unit(m_green)), float(unit(m_blue)),
                          float(unit(m_alpha)));
}
