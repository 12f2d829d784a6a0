#include "chart/ChartSymbolStamps.h"

#include <QDataStream>
#include <QIODevice>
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

QByteArray keyOf(const ChartPlotSymbol& s, QPointF scale, QPoint phases) {
  QByteArray key;
  QDataStream out(&key, QIODevice::WriteOnly);
  out << phases << int(s.shape) << s.size << scale << s.lineStyle.has_value() << s.fill.has_value();
  if (s.lineStyle) {
    out << s.lineStyle->lineWidth << s.lineStyle->lineColor.red() << s.lineStyle->lineColor.green()
        << s.lineStyle->lineColor.blue() << s.lineStyle->lineColor.alpha();
  }
  if (s.fill) out << s.fill->red() << s.fill->green() << s.fill->blue() << s.fill->alpha();
  return key;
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
  painter.setPen(symbol.lineStyle ? symbol.lineStyle->pen() : QPen(Qt::NoPen));
  painter.setBrush(!symbol.isStrokeOnly() && symbol.fill ? QBrush(symbol.fill->toQColor())
                                                         : QBrush(Qt::NoBrush));
  painter.drawPath(symbol.path());
  return stamp;
}

}  // namespace

bool ChartSymbolStamps::suits(const ChartPlotSymbol& symbol, QPointF scale) {
  const double reach = reachInPixels(symbol, scale);
  return std::isfinite(reach) && reach <= 64;
}

const ChartSymbolStamps::Stamp& ChartSymbolStamps::stamp(const ChartPlotSymbol& symbol,
                                                         QPointF scale, QPointF centre) {
  int x = 0, y = 0;
  const QPoint phases(phase(centre.x(), x), phase(centre.y(), y));
  if (!m_lastLook || m_lastLook->first != symbol || m_lastLook->second != scale) {
    m_lastLook.emplace(symbol, scale);
    m_lastStamps.fill(nullptr);
  }
  const Stamp*& last = m_lastStamps[std::size_t(phases.x() * kPhases + phases.y())];
  if (last) return *last;
  const QByteArray bytes = keyOf(symbol, scale, phases);
  const std::string key(bytes.constData(), std::size_t(bytes.size()));
  auto found = m_current.find(key);
  if (found == m_current.end()) {
    auto kept = m_previous.find(key);
    found = m_current
                .emplace(key, kept != m_previous.end() ? kept->second : draw(symbol, scale, phases))
                .first;
  }
  last = &found->second;
  return *last;
}

void ChartSymbolStamps::endFrame() {
  m_previous = std::move(m_current);
  m_current.clear();
  m_lastLook.reset();
}

QPoint ChartSymbolStamps::where(const Stamp& stamp, QPointF centre) {
  int x = 0, y = 0;
  phase(centre.x(), x);
  phase(centre.y(), y);
  return QPoint(x, y) - stamp.origin;
}
