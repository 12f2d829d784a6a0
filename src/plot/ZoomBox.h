#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

// The arithmetic of the rubber-band zoom, in plot-area coordinates and data values.
class ZoomBox {
 public:
  struct Limits {
    double xMin, xMax, yMin, yMax;
  };
  // Spans below this, in data units on either axis, are refused.
  static constexpr double kSmallestSpan = 0.0001;

  // The limits a box between the data points `start` and `end` zooms to: x within the data
  // limits, y as dragged. None when the box is too small (or lies wholly outside the data on x).
  static std::optional<Limits> limits(QPointF start, QPointF end, double minimumXData,
                                      double maximumXData);

  // The box's frame while dragged from `start` to `current`: origin at the start, the far corner
  // clamped to `bounds`. Width and height are negative when dragged left or down.
  static QRectF frame(QPointF start, QPointF current, const QRectF& bounds);
  // The content anchor that keeps the start corner in place: 0 or 1 on each axis, 1 when the
  // pointer lies before the start on that axis.
  static QPointF contentAnchor(QPointF start, QPointF current);
};
