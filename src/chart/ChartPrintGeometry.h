#pragma once

#include <QRectF>
#include <QSizeF>

// Where a printed graph stands on the page: it is laid out as on the screen and then scaled as a
// whole into the print rectangle, so a small page never crowds its labels.
class ChartPrintGeometry {
 public:
  // The size to lay the graph out at: the view's, or `minimum` where the view is smaller in a
  // direction (or has no size yet).
  static QSizeF layoutSize(QSizeF viewSize, QSizeF minimum);

  // The rectangle of `printRect` that a graph laid out at `layoutSize` fills: its proportions
  // kept, as large as fits, centred. Empty when either is empty.
  static QRectF fittedRect(QSizeF layoutSize, const QRectF& printRect);
};
