#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

// Data lines cut to the part that can be seen, before they reach the rasteriser: points far
// outside the view (a deep zoom) would otherwise be stroked in full, or overflow its coordinates.
namespace ChartLineClip {

// The pieces of the polyline `line` inside `rect`: each segment cut to the rectangle; a new piece
// starts where the line comes back into it and at every point that is not finite.
QList<QPolygonF> clip(const QList<QPointF>& line, const QRectF& rect);

}  // namespace ChartLineClip
