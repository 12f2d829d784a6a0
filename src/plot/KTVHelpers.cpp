#include "plot/KTVHelpers.h"

#include <array>

namespace KTVHelpers {

ChartColor getColor(qint64 index) {
  static constexpr std::array<ChartColor, 12> cycle{
      ChartColor::redColor(),    ChartColor::greenColor(),    ChartColor::blueColor(),
      ChartColor::cyanColor(),   ChartColor::magentaColor(),  ChartColor::orangeColor(),
      ChartColor::purpleColor(), ChartColor::brownColor(),    ChartColor::lightGrayColor(),
      ChartColor::grayColor(),   ChartColor::darkGrayColor(), ChartColor::blackColor(),
  };
  const qint64 r = index % 12;  // truncated: the sign of the index
  return r < 0 ? ChartColor::blueColor() : cycle[std::size_t(r)];
}

ChartPlotSymbol noPlotSymbol() { return ChartPlotSymbol::withShape(ChartSymbolShape::None); }

ChartPlotSymbol getSymbol(qint64 index) {
  static constexpr std::array<ChartSymbolShape, 12> shapes{
      ChartSymbolShape::None,      ChartSymbolShape::Cross,    ChartSymbolShape::Ellipse,
      ChartSymbolShape::Rectangle, ChartSymbolShape::Plus,     ChartSymbolShape::Star,
      ChartSymbolShape::Diamond,   ChartSymbolShape::Triangle, ChartSymbolShape::Pentagon,
      ChartSymbolShape::Hexagon,   ChartSymbolShape::Dash,     ChartSymbolShape::Snow,
  };
  if (index < 0 || index >= qint64(shapes.size())) {
    return ChartPlotSymbol::withShape(ChartSymbolShape::Ellipse);
  }
  return ChartPlotSymbol::withShape(shapes[std::size_t(index)]);
}

}  // namespace KTVHelpers
