#include "chart/ChartAxisLabels.h"

#include "chart/ChartAxis.h"
#include "chart/ChartRectInside.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Along the axis, the labels in order of their ticks keep the gap between neighbours.
bool apart(const QList<ChartAxisLabel>& labels, bool horizontal) {
  QList<std::pair<double, double>> spans;
  spans.reserve(labels.size());
  for (const ChartAxisLabel& label : labels) {
    spans.append(horizontal ? std::pair(label.rect.left(), label.rect.right())
                            : std::pair(label.rect.top(), label.rect.bottom()));
  }
  std::sort(spans.begin(), spans.end());
  for (qsizetype i = 1; i < spans.size(); ++i) {
    if (spans[i].first - spans[i - 1].second < ChartAxisLabels::kMinimumGap) return false;
  }
  return true;
}

QList<ChartAxisLabel> labelsAt(const ChartAxis& axis, const ChartTicks& ticks,
                               const ChartScaleMap& map, const ChartGraphLayout& layout,
                               bool inside) {
  QList<ChartAxisLabel> all;
  if (axis.labelingPolicy() == ChartLabelingPolicy::None) return all;
  const QFontMetricsF metrics(axis.labelTextStyle().font());
  const double gap = ChartAxisLabels::distanceFromTheAxis(axis);
  const QRectF& area = layout.plotArea;
  const bool horizontal = axis.coordinate() == ChartCoordinate::X;
  for (double value : ticks.major) {
    ChartAxisLabel label;
    label.value = value;
    label.text = axis.labelForValue(value);
    const QSizeF size = metrics.boundingRect(QRectF(), Qt::AlignCenter, label.text).size();
    const double at = map.transform(value);
    if (!std::isfinite(at)) continue;
    if (horizontal) {
      const double centre = area.x() + at;
      label.rect = QRectF(centre - size.width() / 2, area.y() - gap - size.height(), size.width(),
                          size.height());
    } else {
      const double centre = area.y() + at;
      label.rect = QRectF(area.x() - gap - size.width(), centre - size.height() / 2, size.width(),
                          size.height());
    }
    if (inside && !layout.bounds.isEmpty()) label.rect = movedInside(label.rect, layout.bounds);
    all << label;
  }
  // The fewest labels dropped: the smallest stride from the first tick that keeps them apart.
  for (qsizetype stride = 1; stride < all.size(); ++stride) {
    QList<ChartAxisLabel> every;
    for (qsizetype i = 0; i < all.size(); i += stride) every << all[i];
    if (apart(every, horizontal)) return every;
  }
  return all.mid(0, 1);
}

}  // namespace

double ChartAxisLabels::distanceFromTheAxis(const ChartAxis& axis) {
  return axis.majorTickOutside() + std::max(0.0, axis.labelOffset());
}

QList<ChartAxisLabel> ChartAxisLabels::layout(const ChartAxis& axis, const ChartTicks& ticks,
                                              const ChartScaleMap& map,
                                              const ChartGraphLayout& layout) {
  return labelsAt(axis, ticks, map, layout, true);
}

QList<ChartAxisLabel> ChartAxisLabels::centred(const ChartAxis& axis, const ChartTicks& ticks,
                                               const ChartScaleMap& map,
                                               const ChartGraphLayout& layout) {
  return labelsAt(axis, ticks, map, layout, false);
}
