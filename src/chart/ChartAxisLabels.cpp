#include "chart/ChartAxisLabels.h"

#include "chart/ChartAxis.h"

#include <QFontMetricsF>

#include <cmath>

QList<ChartAxisLabel> ChartAxisLabels::layout(const ChartAxis& axis, const ChartTicks& ticks,
                                              const ChartScaleMap& map,
                                              const ChartGraphLayout& layout) {
  QList<ChartAxisLabel> labels;
  if (axis.labelingPolicy() == ChartLabelingPolicy::None) return labels;
  const QFontMetricsF metrics(axis.labelTextStyle().font());
  const double tickOut =
      std::lround(axis.majorTickLength()) - std::lround(axis.majorTickLength()) / 2;
  const double gap = std::max(0.0, tickOut) + std::max(0.0, axis.labelOffset());
  const QRectF& area = layout.plotArea;
  for (double value : ticks.major) {
    ChartAxisLabel label;
    label.value = value;
    label.text = axis.labelForValue(value);
    const QSizeF size = metrics.boundingRect(QRectF(), Qt::AlignCenter, label.text).size();
    const double at = map.transform(value);
    if (axis.coordinate() == ChartCoordinate::X) {
      const double centre = area.x() + at;
      label.rect = QRectF(centre - size.width() / 2, area.y() - gap - size.height(), size.width(),
                          size.height());
    } else {
      const double centre = area.y() + at;
      label.rect = QRectF(area.x() - gap - size.width(), centre - size.height() / 2, size.width(),
                          size.height());
    }
    labels << label;
  }
  return labels;
}
