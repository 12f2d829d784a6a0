/*
 * Works out the zoom limits, the frame and the anchor of the dragged box, without any state.
 */
#include "plot/ZoomBox.h"

#include <algorithm>

std::optional<ZoomBox::Limits> ZoomBox::limits(QPointF start, QPointF end, double minimumXData,
                                               double maximumXData) {
  // With data from 0 to 10, a drag from 12 to 4 gives 4 to 10. One from 12 to 15 gives 12 to 10, a
  // negative span that is refused below.
  const Limits proposed{std::max(minimumXData, std::min(start.x(), end.x())),
                        std::min(std::max(start.x(), end.x()), maximumXData),
                        std::min(start.y(), end.y()), std::max(start.y(), end.y())};
  // Written so that a span that is not a number is refused too.
  if (!(proposed.xMax - proposed.xMin >= kSmallestSpan) ||
      !(proposed.yMax - proposed.yMin >= kSmallestSpan))
    return std::nullopt;
  return proposed;
}

QRectF ZoomBox::frame(QPointF start, QPointF current, const QRectF& bounds) {
  // Normalized because the clamping needs left below right and top below bottom.
  const QRectF b = bounds.normalized();
  const double x = std::max(b.left(), std::min(current.x(), b.right()));
  const double y = std::max(b.top(), std::min(current.y(), b.bottom()));
  return QRectF(start.x(), start.y(), x - start.x(), y - start.y());
}

QPointF ZoomBox::contentAnchor(QPointF start, QPointF current) {
  return QPointF(start.x() <= current.x() ? 0.0 : 1.0, start.y() <= current.y() ? 0.0 : 1.0);
}
