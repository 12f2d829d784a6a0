#include "chart/ChartLineStyle.h"

#include <cmath>

QPen ChartLineStyle::pen() const {
  if (!(lineWidth > 0) || !std::isfinite(lineWidth)) return QPen(Qt::NoPen);
  QPen p(lineColor.toQColor(), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  return p;
}
