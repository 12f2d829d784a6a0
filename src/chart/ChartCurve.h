#pragma once

#include <QList>
#include <QPointF>

#include <limits>

// A smooth line through points, for curved data lines.
namespace ChartCurve {

// How densely a curve is sampled. The vertex budget ties the count to the view rather than to the
// data: a piece never gets more vertices than `verticesPerX` per unit of its extent along x that
// lies inside the visible x interval (plus its end point), so jagged data costs no more to draw
// than smooth data over the same width.
struct Sampling {
  double maxStep = 2.0;
  double verticesPerX = 0;  // 0: no budget
  // A piece that stays this close to a straight line between its ends gets one segment, and
  // fewer vertices the straighter it is; 0: sampled by the step alone.
  double flatness = 0;
  double visibleMinX = -std::numeric_limits<double>::infinity();
  double visibleMaxX = std::numeric_limits<double>::infinity();

  bool operator==(const Sampling&) const = default;
};

// A polyline through every one of `points`, in their order, bending smoothly between them; no
// piece is longer than about `maxStep` (in the points' own units, so computed in view
// coordinates it stays smooth at any zoom). With x strictly increasing it is a monotone cubic
// (Fritsch-Carlson: no overshoot between neighbouring values); otherwise a Catmull-Rom spline.
// Points that are not finite split the line: each run is smoothed alone and runs are separated by
// a point with NaN coordinates. Fewer than three points are returned as they are.
QList<QPointF> smoothCurve(const QList<QPointF>& points, const Sampling& sampling);
inline QList<QPointF> smoothCurve(const QList<QPointF>& points, double maxStep) {
  return smoothCurve(points, Sampling{maxStep});
}

}  // namespace ChartCurve
