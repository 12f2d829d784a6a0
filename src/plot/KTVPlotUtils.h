#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartPlotSymbol.h"

#include <QString>
#include <optional>

// The colour and symbol words of plot descriptions and their reverse names.
namespace KTVPlotUtils {

// The name of the first standard colour equal to `color` in all four components ("red",
// "lightGray", ...); "undefined" when none is.
QString colorName(const ChartColor& color);

// The colour of a colour word ("redColor", ...), matched exactly; none for any other word.
std::optional<ChartColor> colorForWord(const QString& word);

// The symbol of a symbol word ("ellipsePlotSymbol", ...), matched exactly; none for any other word.
std::optional<ChartPlotSymbol> symbolForWord(const QString& word);

// The description text of a symbol ("Elliptical symbol"); "No symbol" for none.
QString symbolName(const std::optional<ChartPlotSymbol>& symbol);

}  // namespace KTVPlotUtils
