// The axis arithmetic and tick generation of a plot over arbitrary data limits: every 16 bytes of
// the input are a (minimum, maximum) pair of little-endian 64-bit floats (a short last pair is
// filled with zero bytes), so NaNs, infinities, subnormals and neighbours of large values are all
// reached. Each pair gets the scale of the x axis (7 intervals) and of the y axis (10), and each
// scale the ticks that its axis, set up as the plot sets it up, draws over the scale's range.
// Checked: finite data limits in order always give a scale that holds them (no value is off the
// chart), and the ticks are finite and few, as the intervals promise.
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "FuzzProgram.h"
#include "chart/ChartAxis.h"
#include "chart/ChartRange.h"
#include "plot/AxisScale.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

constexpr size_t kPairSize = 2 * sizeof(double);

struct AxisKind {
  ChartCoordinate coordinate;
  int intervals;
  int minorTicksPerInterval;
};

// As the plot's axis set-up has them.
constexpr AxisKind kAxes[] = {{ChartCoordinate::X, ZRK_XYPlotter::kXIntervals, 5},
                              {ChartCoordinate::Y, ZRK_XYPlotter::kYIntervals, 1}};

double readDouble(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool allFinite(const QList<double>& values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

void checkPair(double lo, double hi) {
  const bool data = std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
  for (const AxisKind& kind : kAxes) {
    const std::optional<AxisScale> scale = AxisScale::fromRange(lo, hi, kind.intervals);
    if (!scale) {
      if (data) qFatal("no scale for the data limits %.17g … %.17g", lo, hi);
      continue;
    }
    if (!std::isfinite(scale->minimum) || !std::isfinite(scale->maximum) ||
        !std::isfinite(scale->majorInterval) || !(scale->majorInterval > 0) ||
        !(scale->minimum < scale->maximum))
      qFatal("scale %.17g … %.17g by %.17g for %.17g … %.17g", scale->minimum, scale->maximum,
             scale->majorInterval, lo, hi);
    if (data && !(scale->minimum <= lo && hi <= scale->maximum))
      qFatal("scale %.17g … %.17g leaves out %.17g … %.17g", scale->minimum, scale->maximum, lo,
             hi);

    ChartAxis axis(kind.coordinate);
    axis.setMajorIntervalLength(scale->majorInterval);
    axis.setMinorTicksPerInterval(kind.minorTicksPerInterval);
    const ChartRange range = ChartRange::between(scale->minimum, scale->maximum);
    const ChartTicks ticks = axis.ticks(range);
    // Both ends are rounded outward to at most one interval each.
    const qsizetype maxMajor = kind.intervals + 3;
    if (ticks.major.size() > maxMajor ||
        ticks.minor.size() > (maxMajor + 1) * kind.minorTicksPerInterval)
      qFatal("%lld major and %lld minor ticks for %.17g … %.17g by %.17g",
             qlonglong(ticks.major.size()), qlonglong(ticks.minor.size()), scale->minimum,
             scale->maximum, scale->majorInterval);
    if (!allFinite(ticks.major) || !allFinite(ticks.minor))
      qFatal("ticks that are not finite for %.17g … %.17g", scale->minimum, scale->maximum);
  }
}

void runOne(FuzzInput& input) {
  const uint8_t* data = input.data();
  const size_t size = input.size();
  for (size_t at = 0; at < size; at += kPairSize) {
    uint8_t pair[kPairSize] = {};
    std::memcpy(pair, data + at, std::min(kPairSize, size - at));
    checkPair(readDouble(pair), readDouble(pair + sizeof(double)));
  }
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
