#include "plot/AxisScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

double spacingAt(double v) {
  const double m = std::fabs(v);
  return std::max(m - std::nextafter(m, 0.0), std::numeric_limits<double>::denorm_min());
}

// Half of hi - lo, which stays finite where the whole would overflow.
double halfSpan(double lo, double hi) { return hi / 2 - lo / 2; }

double clampFinite(double v) { return std::clamp(v, -kLargest, kLargest); }

std::optional<AxisScale> arithmetic(double lo, double hi, int intervals) {
  AxisScale scale;
  const double span = hi - lo;
  const double step = std::isfinite(span) ? span / intervals : halfSpan(lo, hi) / intervals * 2;
  if (std::fabs(lo) < 1 && std::fabs(hi) < 1) {
    scale.labelNumberStyle = AxisScale::kScientificStyle;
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
    // Rounded outward past the largest double, an end stays at the largest double.
    scale.minimum = clampFinite(std::floor(lo / scale.majorInterval) * scale.majorInterval);
    scale.maximum = clampFinite(std::ceil(hi / scale.majorInterval) * scale.majorInterval);
  }
  // A quotient that underflowed to 0 rounds nothing outward; one more interval keeps the value in.
  if (scale.minimum > lo) scale.minimum = clampFinite(scale.minimum - scale.majorInterval);
  if (scale.maximum < hi) scale.maximum = clampFinite(scale.maximum + scale.majorInterval);
  if (!std::isfinite(scale.minimum) || !std::isfinite(scale.maximum) ||
      !std::isfinite(scale.majorInterval) || !(scale.majorInterval > 0) ||
      !(scale.maximum > scale.minimum))
    return std::nullopt;
  // Neighbouring ticks must be distinct doubles, with a whole-number count of intervals.
  const double magnitude = std::max(std::fabs(scale.minimum), std::fabs(scale.maximum));
  if (scale.majorInterval < 4 * spacingAt(magnitude)) return std::nullopt;
  return scale;
}

}  // namespace

std::optional<AxisScale> AxisScale::fromRange(double lo, double hi, int intervals) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi || intervals <= 0) return std::nullopt;
  if (lo != hi) {
    if (std::optional<AxisScale> scale = arithmetic(lo, hi, intervals)) return scale;
  }
  // As for a single value: widened around the middle, by enough for distinct ticks at this
  // magnitude and to keep every value inside.
  const double middle = lo / 2 + hi / 2;
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  double widen = std::max(
      {magnitude <= 1 ? 0.5 : 1.0, halfSpan(lo, hi), 2.0 * intervals * spacingAt(magnitude)});
  for (int attempt = 0; attempt < 64 && std::isfinite(widen); ++attempt, widen *= 2) {
    const double wideLo = clampFinite(middle - widen), wideHi = clampFinite(middle + widen);
    if (std::optional<AxisScale> scale = arithmetic(wideLo, wideHi, intervals)) return scale;
  }
  return std::nullopt;
}
