#include "chart/ChartAxis.h"

#include "chart/ChartNumberFormatter.h"

#include <utility>

namespace {
template <typename T>
void assign(T& field, T value, ChartElement& element) {
  field = std::move(value);
  element.setNeedsDisplay();
}
}  // namespace

void ChartAxis::setTitle(const QString& v) { assign(m_title, v, *this); }
void ChartAxis::setTitleOffset(double v) { assign(m_titleOffset, v, *this); }
void ChartAxis::setTitleLocation(std::optional<double> v) { assign(m_titleLocation, v, *this); }
void ChartAxis::setTitleTextStyle(const ChartTextStyle& v) { assign(m_titleTextStyle, v, *this); }
void ChartAxis::setLabelOffset(double v) { assign(m_labelOffset, v, *this); }
void ChartAxis::setLabelTextStyle(const ChartTextStyle& v) { assign(m_labelTextStyle, v, *this); }
void ChartAxis::setLabelFormatter(std::shared_ptr<const ChartLabelFormatter> v) {
  assign(m_labelFormatter, std::move(v), *this);
}
void ChartAxis::setLabelingPolicy(ChartLabelingPolicy v) { assign(m_labelingPolicy, v, *this); }
void ChartAxis::setMajorIntervalLength(double v) { assign(m_majorIntervalLength, v, *this); }
void ChartAxis::setMinorTicksPerInterval(int v) { assign(m_minorTicksPerInterval, v, *this); }
void ChartAxis::setAxisLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_axisLineStyle, v, *this);
}
void ChartAxis::setMajorTickLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_majorTickLineStyle, v, *this);
}
void ChartAxis::setMinorTickLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_minorTickLineStyle, v, *this);
}
void ChartAxis::setMajorTickLength(double v) { assign(m_majorTickLength, v, *this); }
void ChartAxis::setMinorTickLength(double v) { assign(m_minorTickLength, v, *this); }
void ChartAxis::setMajorGridLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_majorGridLineStyle, v, *this);
}

ChartTicks ChartAxis::ticks(const ChartRange& range) const {
  if (m_labelingPolicy == ChartLabelingPolicy::None) return {};
  return ChartTicks::fixedInterval(range, m_majorIntervalLength, m_minorTicksPerInterval);
}

QString ChartAxis::labelForValue(double value) const {
  if (m_labelFormatter) return m_labelFormatter->stringForValue(value);
  ChartNumberFormatter fallback(ChartNumberFormatter::Decimal);
  fallback.setMinimumFractionDigits(1);
  fallback.setMaximumFractionDigits(1);
  return fallback.stringForValue(value);
}
