#include "chart/ChartTicks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The distance from |v| to the next double toward zero (at least the smallest subnormal).
double spacingAt(double v) {
  const double m = std::fabs(v);
  return std::max(m - std::nextafter(m, 0.0), std::numeric_limits<double>::denorm_min());
}

}  // namespace

ChartTicks ChartTicks::fixedInterval(const ChartRange& range, double interval, int minorPerInterval,
                                     double origin, int maxMajor) {
  ChartTicks ticks;
  const double lo = range.minLimit(), hi = range.maxLimit();
  if (!(interval > 0) || !std::isfinite(interval) || !std::isfinite(lo) || !std::isfinite(hi) ||
      !std::isfinite(origin)) {
    return ticks;
  }
  // Below the spacing of doubles neighbouring multiples are the same value, and the multiple
  // counts lose their whole-number precision.
  const double magnitude = std::max({std::fabs(lo), std::fabs(hi), std::fabs(origin)});
  if (interval < 2 * spacingAt(magnitude)) return ticks;
  // Values a rounding error outside the range still count as on its edge.
  const double eps = 1e-9;
  const double first = std::ceil((lo - origin) / interval - eps);
  const double last = std::floor((hi - origin) / interval + eps);
  if (!std::isfinite(first) || !std::isfinite(last) || last < first) return ticks;
  if (!(last - first < std::min(maxMajor, int(kMaxTicks)))) return ticks;
  const auto count = qint64(last - first) + 1;
  auto at = [&](double k) {
    const double v = origin + k * interval;
    return std::abs(v) < interval * eps ? 0.0 : v;
  };
  // At the ends of the double range a multiple can round past the largest double.
  for (qint64 i = 0; i < count; ++i) {
    const double v = at(first + double(i));
    if (std::isfinite(v)) ticks.major << v;
  }
  if (minorPerInterval > 0 && (count + 1) * minorPerInterval < 20 * qint64(kMaxTicks)) {
    const double step = interval / (minorPerInterval + 1);
    for (qint64 i = -1; i < count; ++i) {
      const double base = origin + (first + double(i)) * interval;
      for (int m = 1; m <= minorPerInterval; ++m) {
        const double v = base + m * step;
        if (std::isfinite(v) && v >= lo - interval * eps && v <= hi + interval * eps) {
          ticks.minor << v;
        }
      }
    }
  }
  return ticks;
}
