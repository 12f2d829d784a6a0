#include "chart/ChartTicks.h"

#include <cmath>

ChartTicks ChartTicks::fixedInterval(const ChartRange& range, double interval, int minorPerInterval,
                                     double origin) {
  ChartTicks ticks;
  const double lo = range.minLimit(), hi = range.maxLimit();
  if (!(interval > 0) || !std::isfinite(interval) || !std::isfinite(lo) || !std::isfinite(hi) ||
      !std::isfinite(origin)) {
    return ticks;
  }
  // Values a rounding error outside the range still count as on its edge.
  const double eps = 1e-9;
  const double first = std::ceil((lo - origin) / interval - eps);
  const double last = std::floor((hi - origin) / interval + eps);
  if (!(last - first < kMaxTicks)) return ticks;
  auto at = [&](double k) {
    const double v = origin + k * interval;
    return std::abs(v) < interval * eps ? 0.0 : v;
  };
  for (double k = first; k <= last; ++k) ticks.major << at(k);
  if (minorPerInterval > 0 && (last - first + 2) * minorPerInterval < 20 * kMaxTicks) {
    const double step = interval / (minorPerInterval + 1);
    for (double k = first - 1; k <= last; ++k) {
      for (int m = 1; m <= minorPerInterval; ++m) {
        const double v = origin + k * interval + m * step;
        if (v >= lo - interval * eps && v <= hi + interval * eps) ticks.minor << v;
      }
    }
  }
  return ticks;
}
