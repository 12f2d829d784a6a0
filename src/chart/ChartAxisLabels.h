#pragma once

#include "chart/ChartGraph.h"
#include "chart/ChartScaleMap.h"
#include "chart/ChartTicks.h"

#include <QList>
#include <QRectF>
#include <QString>

class ChartAxis;

// One tick label as it is drawn: the tick's value, its text (which may hold line breaks) and its
// rectangle in graph coordinates (points, origin bottom left, y upward; QRectF::y() is the bottom).
struct ChartAxisLabel {
  double value = 0;
  QString text;
  QRectF rect;
};

// Where the labels of an axis stand at one layout. The renderer draws exactly these; geometry is
// computed here so that it can be tested as numbers.
class ChartAxisLabels {
 public:
  // The labels of `axis` for its major `ticks`: x labels below the plot area, y labels left of it,
  // the outer half of the major tick plus the label offset away from the axis line. `map` is the
  // axis' scale map over the plot area (positions from the plot area's left or bottom edge).
  // Where labels at every major tick would come closer than kMinimumGap, every second (third, …)
  // major tick is labelled, counted from the first; a label reaching past the layout's bounds
  // (where the graph could not make room for it) is moved inward to lie whole inside them.
  static QList<ChartAxisLabel> layout(const ChartAxis& axis, const ChartTicks& ticks,
                                      const ChartScaleMap& map, const ChartGraphLayout& layout);
  // The same labels, each centred on its tick wherever that puts it: how far they reach past the
  // bounds tells a graph how much room to make for them.
  static QList<ChartAxisLabel> centred(const ChartAxis& axis, const ChartTicks& ticks,
                                       const ChartScaleMap& map, const ChartGraphLayout& layout);

  // From the axis line to the near edge of its labels: the outer half of the major tick plus the
  // label offset.
  static double distanceFromTheAxis(const ChartAxis& axis);

  // Points of free space between neighbouring labels along the axis.
  static constexpr double kMinimumGap = 6;
};
