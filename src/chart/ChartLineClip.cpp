#include "chart/ChartLineClip.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Liang-Barsky: cuts the segment to the rectangle; false when none of it is inside. Ends inside
// stay exactly as they are; a cut end lies on the edge that cut it, also where the segment is so
// long that interpolating along it loses the edge.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  enum Edge { None, Left, Right, Top, Bottom };
  double t0 = 0, t1 = 1;
  Edge e0 = None, e1 = None;
  auto edge = [&](double p, double q, Edge which) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t, e0 = which;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t, e1 = which;
    }
    return true;
  };
  if (!edge(-dx, a.x() - r.left(), Left) || !edge(dx, r.right() - a.x(), Right) ||
      !edge(-dy, a.y() - r.top(), Top) || !edge(dy, r.bottom() - a.y(), Bottom)) {
    return false;
  }
  auto at = [&](double t, Edge which) {
    QPointF p(a.x() + t * dx, a.y() + t * dy);
    if (which == Left) p.setX(r.left());
    if (which == Right) p.setX(r.right());
    if (which == Top) p.setY(r.top());
    if (which == Bottom) p.setY(r.bottom());
    return QPointF(std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom()));
  };
  if (e1 != None) b = at(t1, e1);
  if (e0 != None) a = at(t0, e0);
  return true;
}

}  // namespace

namespace ChartLineClip {

QList<QPolygonF> clip(const QList<QPointF>& line, const QRectF& rect) {
  QList<QPolygonF> pieces;
  QPolygonF piece;
  auto flush = [&] {
    if (piece.size() >= 2) pieces << piece;
    piece.clear();
  };
  for (qsizetype i = 1; i < line.size(); ++i) {
    QPointF a = line[i - 1], b = line[i];
    if (!finite(a) || !finite(b) || !clipSegment(a, b, rect)) {
      flush();
      continue;
    }
    if (piece.isEmpty() || piece.last() != a) {
      flush();
      piece << a;
    }
    piece << b;
    if (b != line[i]) flush();  // the line leaves the rectangle here
  }
  flush();
  return pieces;
}

}  // namespace ChartLineClip
