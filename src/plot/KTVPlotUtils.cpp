#include "plot/KTVPlotUtils.h"

#include <array>
#include <utility>

namespace {

struct ColorRow {
  const char16_t* word;
  ChartColor color;
  const char16_t* name;
};

// Table order decides which name a colour gets.
constexpr std::array<ColorRow, 15> kColors{{
    {u"clearColor", ChartColor::clearColor(), u"clear"},
    {u"whiteColor", ChartColor::whiteColor(), u"white"},
    {u"lightGrayColor", ChartColor::lightGrayColor(), u"lightGray"},
    {u"grayColor", ChartColor::grayColor(), u"gray"},
    {u"darkGrayColor", ChartColor::darkGrayColor(), u"darkGray"},
    {u"blackColor", ChartColor::blackColor(), u"black"},
    {u"redColor", ChartColor::redColor(), u"red"},
    {u"greenColor", ChartColor::greenColor(), u"green"},
    {u"blueColor", ChartColor::blueColor(), u"blue"},
    {u"cyanColor", ChartColor::cyanColor(), u"cyan"},
    {u"yellowColor", ChartColor::yellowColor(), u"yellow"},
    {u"magentaColor", ChartColor::magentaColor(), u"magenta"},
    {u"orangeColor", ChartColor::orangeColor(), u"orange"},
    {u"purpleColor", ChartColor::purpleColor(), u"purple"},
    {u"brownColor", ChartColor::brownColor(), u"brown"},
}};

struct SymbolRow {
  const char16_t* word;
  ChartSymbolShape shape;
  const char16_t* name;
};

constexpr std::array<SymbolRow, 13> kSymbols{{
    {u"plotSymbol", ChartSymbolShape::None, u"No symbol"},
    {u"noPlotSymbol", ChartSymbolShape::None, u"No symbol"},
    {u"crossPlotSymbol", ChartSymbolShape::Cross, u"X symbol"},
    {u"ellipsePlotSymbol", ChartSymbolShape::Ellipse, u"Elliptical symbol"},
    {u"rectanglePlotSymbol", ChartSymbolShape::Rectangle, u"Rectangle symbol"},
    {u"plusPlotSymbol", ChartSymbolShape::Plus, u"Plus symbol"},
    {u"starPlotSymbol", ChartSymbolShape::Star, u"5-point star symbol"},
    {u"diamondPlotSymbol", ChartSymbolShape::Diamond, u"Diamond symbol"},
    {u"trianglePlotSymbol", ChartSymbolShape::Triangle, u"Triangle symbol"},
    {u"pentagonPlotSymbol", ChartSymbolShape::Pentagon, u"Pentagon symbol"},
    {u"hexagonPlotSymbol", ChartSymbolShape::Hexagon, u"Hexagon symbol"},
    {u"dashPlotSymbol", ChartSymbolShape::Dash, u"Dash symbol"},
    {u"snowPlotSymbol", ChartSymbolShape::Snow, u"Snowflake symbol"},
}};

}  // namespace

namespace KTVPlotUtils {

QString colorName(const ChartColor& color) {
  for (const ColorRow& row : kColors) {
    if (row.color == color) return QString::fromUtf16(row.name);
  }
  return QStringLiteral("undefined");
}

std::optional<ChartColor> colorForWord(const QString& word) {
  for (const ColorRow& row : kColors) {
    if (word == QStringView(row.word)) return row.color;
  }
  return std::nullopt;
}

std::optional<ChartPlotSymbol> symbolForWord(const QString& word) {
  for (const SymbolRow& row : kSymbols) {
    if (word == QStringView(row.word)) return ChartPlotSymbol::withShape(row.shape);
  }
  return std::nullopt;
}

QString symbolName(const std::optional<ChartPlotSymbol>& symbol) {
  if (!symbol) return QStringLiteral("No symbol");
  for (const SymbolRow& row : kSymbols) {
    if (row.shape == symbol->shape) return QString::fromUtf16(row.name);
  }
  return QStringLiteral("Undefined symbol");
}

}  // namespace KTVPlotUtils
