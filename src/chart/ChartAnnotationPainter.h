#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class ChartGraph;
class QPainter;

// Draws the plot area's annotations of a graph over what is drawn already: the renderer's step
// before the titles and the legend, and all that a view draws over the chart it keeps. Painter
// coordinates are points with y downward over the graph laid out at one size.
class ChartAnnotationPainter {
 public:
  // Where the drawing of each annotation reaches (its frame, border and anti-aliasing), for a plot
  // area (graph coordinates, y upward) in a graph `height` points high.
  static QList<QRectF> paintedRects(const ChartGraph& graph, const QRectF& plotArea, double height);
  static void paint(QPainter& painter, const ChartGraph& graph, const QRectF& plotArea,
                    double height);
};
