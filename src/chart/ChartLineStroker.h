#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPen;

// Data lines stroked as the chart strokes them, on one painter: cut to what the clip can show,
// then stroked in short runs, and runs wholly outside the clip never reach the stroker.
class ChartLineStroker {
 public:
  // Clips `painter` to `clip` (painter coordinates) until the stroker goes.
  ChartLineStroker(QPainter& painter, const QRectF& clip);
  ~ChartLineStroker();
  ChartLineStroker(const ChartLineStroker&) = delete;
  ChartLineStroker& operator=(const ChartLineStroker&) = delete;

  // Strokes the polyline through `points` (painter coordinates) with `pen`.
  void stroke(const QList<QPointF>& points, const QPen& pen);

 private:
  QPainter& m_painter;
  QRectF m_clip;
};
