#include "chart/ChartTextLayer.h"

#include <QFontMetricsF>

QSizeF ChartTextLayer::sizeThatFits() const {
  const QFontMetricsF metrics(textStyle.font());
  return metrics.boundingRect(QRectF(), int(textStyle.qtAlignment()), text).size();
}
