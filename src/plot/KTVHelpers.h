#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartPlotSymbol.h"

// Colours and symbols chosen by series index.
namespace KTVHelpers {

// Red, green, blue, cyan, magenta, orange, purple, brown, light grey, grey, dark grey, black for
// remainders 0 to 11 of the index by 12 (truncated division); blue for negative remainders.
ChartColor getColor(qint64 index);

// A symbol whose shape is none.
ChartPlotSymbol noPlotSymbol();

// None, cross, ellipse, rectangle, plus, star, diamond, triangle, pentagon, hexagon, dash,
// snowflake for 0 to 11; an ellipse for any other index.
ChartPlotSymbol getSymbol(qint64 index);

}  // namespace KTVHelpers
