#pragma once

#include <QList>
#include <QPointF>

// A smooth line through points, for curved data lines.
namespace ChartCurve {

// A polyline through every one of `points`, in their order, bending smoothly between them; no
// piece is longer than about `maxStep` (in the points' own units, so computed in view
// coordinates it stays smooth at any zoom). With x strictly increasing it is a monotone cubic
// (Fritsch-Carlson: no overshoot between neighbouring values); otherwise a Catmull-Rom spline.
// Points that are not finite split the line: each run is smoothed alone and runs are separated by
// a point with NaN coordinates. Fewer than three points are returned as they are.
QList<QPointF> smoothCurve(const QList<QPointF>& points, double maxStep);

}  // namespace ChartCurve
