#include "chart/ChartLineClip.h"

#include <cmath>

namespace {

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Liang-Barsky: cuts the segment to the rectangle; false when none of it is inside. Ends inside
// stay exactly as they are.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
    return true;
  };
  if (!edge(-dx, a.x() - r.left()) || !edge(dx, r.right() - a.x()) || !edge(-dy, a.y() - r.top()) ||
      !edge(dy, r.bottom() - a.y())) {
    return false;
  }
  const QPointF start = a;
  if (t1 < 1) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  if (t0 > 0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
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
