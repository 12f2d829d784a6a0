#include "chart/ChartLineStroker.h"

#include "chart/ChartLineClip.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Qt's stroker slows down far faster than the vertex count grows on long self-crossing lines (the
// jagged line of a thinned long file), so lines are stroked in short runs. A run ends with a stub
// of the next run's first segment, so that its last vertex keeps its join; only the stub is
// stroked twice. (Separate segments would be faster still, but darken where a jagged line
// crosses itself.)
constexpr qsizetype kStrokeRun = 8;
// Wider pens than this are stroked as if this wide when deciding what can be seen.
constexpr double kWidestReach = 1e3;

QRectF boundsOf(const QPointF* p, int count) {
  double top = p[0].y(), bottom = top, left = p[0].x(), right = left;
  for (int k = 1; k < count; ++k) {
    top = std::min(top, p[k].y());
    bottom = std::max(bottom, p[k].y());
    left = std::min(left, p[k].x());
    right = std::max(right, p[k].x());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

ChartLineStroker::ChartLineStroker(QPainter& painter, const QRectF& clip)
    : m_painter(painter), m_clip(clip) {
  m_painter.save();
  m_painter.setClipRect(clip, Qt::IntersectClip);
  m_painter.setBrush(Qt::NoBrush);
}

ChartLineStroker::~ChartLineStroker() { m_painter.restore(); }

void ChartLineStroker::stroke(const QList<QPointF>& points, const QPen& pen) {
  const double width = std::min(pen.widthF(), kWidestReach);
  // Cut well outside the clip, so that no cut end or its join shows.
  const QRectF cut = m_clip.adjusted(-width - 2, -width - 2, width + 2, width + 2);
  // A miter reaches out up to its limit times the width from its vertex.
  const double reach = width * std::max(0.5, pen.miterLimit()) + 1;
  // Long enough to carry the direction of the segment, short enough to add little.
  const double stubLength = std::max(width, 1.0);
  m_painter.setPen(pen);
  std::array<QPointF, kStrokeRun + 1> run;
  for (const QPolygonF& piece : ChartLineClip::clip(points, cut)) {
    for (qsizetype i = 0; i + 1 < piece.size(); i += kStrokeRun - 1) {
      const QPointF* from = piece.constData() + i;
      int count = int(std::min(kStrokeRun, piece.size() - i));
      std::copy(from, from + count, run.begin());
      if (i + count < piece.size()) {
        const QLineF next(from[count - 1], from[count]);
        const double length = next.length();
        run[std::size_t(count++)] =
            length > stubLength ? next.pointAt(stubLength / length) : next.p2();
      }
      if (!boundsOf(run.data(), count).adjusted(-reach, -reach, reach, reach).intersects(m_clip)) {
        continue;
      }
      m_painter.drawPolyline(run.data(), count);
    }
  }
}
