#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartLineStyle.h"

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <optional>

class QPainter;

// The shapes a point symbol can take.
enum class ChartSymbolShape {
  None,
  Cross,  // an X
  Ellipse,
  Rectangle,
  Plus,
  Star,  // five-pointed
  Diamond,
  Triangle,
  Pentagon,
  Hexagon,
  Dash,
  Snow,  // six-armed snowflake
};

// A symbol drawn at each data point: shape, size in points, outline and fill.
struct ChartPlotSymbol {
  ChartSymbolShape shape = ChartSymbolShape::None;
  QSizeF size = QSizeF(5.0, 5.0);
  std::optional<ChartLineStyle> lineStyle = ChartLineStyle{};  // outline; none draws no outline
  std::optional<ChartColor> fill;                              // none leaves it unfilled

  static ChartPlotSymbol withShape(ChartSymbolShape shape);

  // True for shapes made of strokes only (cross, plus, dash, snowflake), which take no fill.
  bool isStrokeOnly() const;
  // The outline of the shape in a box of `size` centred on (0, 0), y downward as painted.
  QPainterPath path() const;
  // The pen (the outline, if any) and the brush (the fill, unless the shape is strokes only) the
  // symbol's path is drawn with.
  void setUpPainter(QPainter& painter) const;
  // Paints the symbol centred on `center` (painter coordinates); a None shape paints nothing.
  void draw(QPainter& painter, QPointF center) const;

  bool operator==(const ChartPlotSymbol&) const = default;
};
