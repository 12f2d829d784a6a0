#pragma once

#include <QRectF>

#include <algorithm>
#include <cmath>

// `rect` moved inside `bounds` where it fits. The far edges go first, so that a rect larger than
// the bounds keeps its near edges (left, top) on theirs.
inline QRectF movedInside(QRectF rect, const QRectF& bounds) {
  rect.moveLeft(std::max(std::min(rect.left(), bounds.right() - rect.width()), bounds.left()));
  rect.moveTop(std::max(std::min(rect.top(), bounds.bottom() - rect.height()), bounds.top()));
  return rect;
}

// Text and boxes placed from data values may land anywhere; what is not finite is not drawn.
inline bool isFinite(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}
