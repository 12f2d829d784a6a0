#include "chart/ChartPrintGeometry.h"

#include <algorithm>
#include <cmath>

QSizeF ChartPrintGeometry::layoutSize(QSizeF viewSize, QSizeF minimum) {
  return viewSize.expandedTo(minimum);
}

QRectF ChartPrintGeometry::fittedRect(QSizeF layoutSize, const QRectF& printRect) {
  if (layoutSize.isEmpty() || printRect.isEmpty() || !std::isfinite(layoutSize.width()) ||
      !std::isfinite(layoutSize.height())) {
    return QRectF();
  }
  const double scale =
      std::min(printRect.width() / layoutSize.width(), printRect.height() / layoutSize.height());
  const QSizeF size = layoutSize * scale;
  QRectF fitted(QPointF(0, 0), size);
  fitted.moveCenter(printRect.center());
  return fitted;
}
