#include "chart/ChartPlotSymbol.h"

#include <QPainter>
#include <QtMath>

#include <numbers>

namespace {

// A regular polygon in the box, first vertex at the top.
QPainterPath polygon(int corners, double w, double h) {
  QPolygonF points;
  for (int i = 0; i < corners; ++i) {
    const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / corners;
    points << QPointF(w / 2 * std::cos(angle), h / 2 * std::sin(angle));
  }
  QPainterPath path;
  path.addPolygon(points);
  path.closeSubpath();
  return path;
}

QPainterPath star(double w, double h) {
  const double inner = 0.38;
  QPolygonF points;
  for (int i = 0; i < 10; ++i) {
    const double angle = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
    const double r = i % 2 ? inner : 1.0;
    points << QPointF(w / 2 * r * std::cos(angle), h / 2 * r * std::sin(angle));
  }
  QPainterPath path;
  path.addPolygon(points);
  path.closeSubpath();
  return path;
}

void line(QPainterPath& path, QPointF a, QPointF b) {
  path.moveTo(a);
  path.lineTo(b);
}

}  // namespace

ChartPlotSymbol ChartPlotSymbol::withShape(ChartSymbolShape shape) {
  ChartPlotSymbol s;
  s.shape = shape;
  return s;
}

bool ChartPlotSymbol::isStrokeOnly() const {
  switch (shape) {
    case ChartSymbolShape::Cross:
    case ChartSymbolShape::Plus:
    case ChartSymbolShape::Dash:
    case ChartSymbolShape::Snow:
      return true;
    default:
      return false;
  }
}

QPainterPath ChartPlotSymbol::path() const {
  const double w = size.width() > 0 ? size.width() : 0.0;
  const double h = size.height() > 0 ? size.height() : 0.0;
  const double x = w / 2, y = h / 2;
  QPainterPath p;
  switch (shape) {
    case ChartSymbolShape::None:
      break;
    case ChartSymbolShape::Cross:
      line(p, {-x, -y}, {x, y});
      line(p, {-x, y}, {x, -y});
      break;
    case ChartSymbolShape::Ellipse:
      p.addEllipse(QRectF(-x, -y, w, h));
      break;
    case ChartSymbolShape::Rectangle:
      p.addRect(QRectF(-x, -y, w, h));
      break;
    case ChartSymbolShape::Plus:
      line(p, {0, -y}, {0, y});
      line(p, {-x, 0}, {x, 0});
      break;
    case ChartSymbolShape::Star:
      p = star(w, h);
      break;
    case ChartSymbolShape::Diamond:
      p.addPolygon(QPolygonF{{0, -y}, {x, 0}, {0, y}, {-x, 0}});
      p.closeSubpath();
      break;
    case ChartSymbolShape::Triangle:
      p.addPolygon(QPolygonF{{0, -y}, {x, y}, {-x, y}});
      p.closeSubpath();
      break;
    case ChartSymbolShape::Pentagon:
      p = polygon(5, w, h);
      break;
    case ChartSymbolShape::Hexagon:
      p = polygon(6, w, h);
      break;
    case ChartSymbolShape::Dash:
      line(p, {-x, 0}, {x, 0});
      break;
    case ChartSymbolShape::Snow: {
      line(p, {0, -y}, {0, y});
      const double dx = x * std::sin(std::numbers::pi / 3), dy = y * std::cos(std::numbers::pi / 3);
      line(p, {-dx, -dy}, {dx, dy});
      line(p, {-dx, dy}, {dx, -dy});
      break;
    }
  }
  return p;
}

void ChartPlotSymbol::setUpPainter(QPainter& painter) const {
  painter.setPen(lineStyle ? lineStyle->pen() : QPen(Qt::NoPen));
  painter.setBrush(!isStrokeOnly() && fill ? QBrush(fill->toQColor()) : QBrush(Qt::NoBrush));
}

void ChartPlotSymbol::draw(QPainter& painter, QPointF center) const {
  if (shape == ChartSymbolShape::None) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  setUpPainter(painter);
  painter.drawPath(path().translated(center));
  painter.restore();
}
