#include "chart/ChartAxis.h"

#include "chart/ChartNumberFormatter.h"

#include <algorithm>
#include <cmath>

namespace {

int wholePoints(double length) { return std::max(0, int(std::lround(length))); }

}  // namespace

void ChartAxis::setTitle(const QString& v) { assign(m_title, v); }
void ChartAxis::setTitleOffset(double v) { assign(m_titleOffset, v); }
void ChartAxis::setTitleLocation(std::optional<double> v) { assign(m_titleLocation, v); }
void ChartAxis::setTitleTextStyle(const ChartTextStyle& v) { assign(m_titleTextStyle, v); }
void ChartAxis::setLabelOffset(double v) { assign(m_labelOffset, v); }
void ChartAxis::setLabelTextStyle(const ChartTextStyle& v) { assign(m_labelTextStyle, v); }
void ChartAxis::setLabelFormatter(std::shared_ptr<const ChartLabelFormatter> v) {
  assign(m_labelFormatter, std::move(v));
}
void ChartAxis::setLabelingPolicy(ChartLabelingPolicy v) { assign(m_labelingPolicy, v); }
void ChartAxis::setMajorIntervalLength(double v) { assign(m_majorIntervalLength, v); }
void ChartAxis::setMinorTicksPerInterval(int v) { assign(m_minorTicksPerInterval, v); }
void ChartAxis::setAxisLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_axisLineStyle, v);
}
void ChartAxis::setMajorTickLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_majorTickLineStyle, v);
}
void ChartAxis::setMinorTickLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_minorTickLineStyle, v);
}
void ChartAxis::setMajorTickLength(double v) { assign(m_majorTickLength, v); }
void ChartAxis::setMinorTickLength(double v) { assign(m_minorTickLength, v); }
int ChartAxis::majorTickInside() const { return wholePoints(m_majorTickLength) / 2; }
int ChartAxis::majorTickOutside() const {
  return wholePoints(m_majorTickLength) - majorTickInside();
}
int ChartAxis::minorTickInside() const { return wholePoints(m_minorTickLength) / 2; }
int ChartAxis::minorTickOutside() const {
  return wholePoints(m_minorTickLength) - minorTickInside();
}
void ChartAxis::setMajorGridLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_majorGridLineStyle, v);
}

ChartTicks ChartAxis::ticks(const ChartRange& range, int maxMajor) const {
  if (m_labelingPolicy == ChartLabelingPolicy::None) return {};
  return ChartTicks::fixedInterval(range, m_majorIntervalLength, m_minorTicksPerInterval, 0,
                                   maxMajor);
}

QString ChartAxis::labelForValue(double value) const {
  if (m_labelFormatter) return m_labelFormatter->stringForValue(value);
  ChartNumberFormatter fallback(ChartNumberFormatter::Decimal);
  fallback.setMinimumFractionDigits(1);
  fallback.setMaximumFractionDigits(1);
  return fallback.stringForValue(value);
}
