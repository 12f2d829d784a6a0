#include "chart/ChartSymbolStamps.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The phase of a coordinate: its fraction of a pixel in steps, carried into the whole pixel when
// it rounds up to a full one.
int phase(double v, int& whole) {
  const double floor = std::floor(v);
  int step = int(std::lround((v - floor) * ChartSymbolStamps::kPhases));
  whole = int(floor);
  if (step == ChartSymbolStamps::kPhases) {
    step = 0;
    ++whole;
  }
  return step;
}

double reachInPixels(const ChartPlotSymbol& symbol, QPointF scale) {
  const double lineWidth = symbol.lineStyle ? std::max(0.0, symbol.lineStyle->lineWidth) : 0.0;
  const double reach = std::max(symbol.size.width(), symbol.size.height()) / 2 + lineWidth / 2 + 1;
  return reach * std::max(std::abs(scale.x()), std::abs(scale.y()));
}

ChartSymbolStamps::Stamp draw(const ChartPlotSymbol& symbol, QPointF scale, QPoint phases) {
  const int half = int(std::ceil(reachInPixels(symbol, scale))) + 1;
  ChartSymbolStamps::Stamp stamp;
  stamp.origin = QPoint(half, half);
  stamp.image = QImage(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
  stamp.image.fill(Qt::transparent);
  QPainter painter(&stamp.image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(half + double(phases.x()) / ChartSymbolStamps::kPhases,
                    half + double(phases.y()) / ChartSymbolStamps::kPhases);
  painter.scale(scale.x(), scale.y());
  symbol.setUpPainter(painter);
  painter.drawPath(symbol.path());
  return stamp;
}

}  // namespace

bool ChartSymbolStamps::suits(const ChartPlotSymbol& symbol, QPointF scale) {
  const double reach = reachInPixels(symbol, scale);
  return std::isfinite(reach) && reach <= 64;
}

const ChartSymbolStamps::Stamp& ChartSymbolStamps::Look::stamp(QPointF centre) {
  int x = 0, y = 0;
  const QPoint phases(phase(centre.x(), x), phase(centre.y(), y));
  std::optional<Stamp>& stamp = m_stamps[std::size_t(phases.x() * kPhases + phases.y())];
  if (!stamp) stamp = draw(m_symbol, m_scale, phases);
  return *stamp;
}

ChartSymbolStamps::Look& ChartSymbolStamps::look(const ChartPlotSymbol& symbol, QPointF scale) {
  const auto found = std::find_if(m_looks.begin(), m_looks.end(),
                                  [&](const Look& look) { return look.is(symbol, scale); });
  if (found != m_looks.end()) return *found;
  if (m_looks.size() >= kMaxLooks) m_looks.clear();
  return m_looks.emplace_back(symbol, scale);
}

QPoint ChartSymbolStamps::where(const Stamp& stamp, QPointF centre) {
  int x = 0, y = 0;
  phase(centre.x(), x);
  phase(centre.y(), y);
  return QPoint(x, y) - stamp.origin;
}
