#include "plot/AxisScale.h"

#include <cmath>

std::optional<AxisScale> AxisScale::fromRange(double lo, double hi, int intervals) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi || intervals <= 0) return std::nullopt;
  if (lo == hi) {
    const double widen = std::fabs(lo) <= 1 ? 0.5 : 1;
    lo -= widen;
    hi += widen;
  }
  AxisScale scale;
  const double step = (hi - lo) / intervals;
  if (std::fabs(lo) < 1 && std::fabs(hi) < 1) {
    scale.labelNumberStyle = kScientificStyle;
    scale.majorInterval = step;
    scale.decimals = 3;
    scale.minimum = std::floor(lo / step) * step;
    scale.maximum = std::ceil(hi / step) * step;
  } else if (step < 1) {
    const double unit = step < 0.05 ? 1000 : 100;
    scale.minimum = std::floor(lo * unit) / unit;
    scale.maximum = std::ceil(hi * unit) / unit;
    scale.majorInterval = (scale.maximum - scale.minimum) / intervals;
    scale.decimals = step < 0.05 ? 3 : 2;
  } else {
    scale.majorInterval = std::ceil(step);
    scale.decimals = 1;
    scale.minimum = std::floor(lo / scale.majorInterval) * scale.majorInterval;
    scale.maximum = std::ceil(hi / scale.majorInterval) * scale.majorInterval;
  }
  // Very large ranges overflow the arithmetic; such limits must not reach the chart.
  if (!std::isfinite(scale.minimum) || !std::isfinite(scale.maximum) ||
      !std::isfinite(scale.majorInterval) || scale.majorInterval <= 0 ||
      !(scale.maximum > scale.minimum))
    return std::nullopt;
  return scale;
}
