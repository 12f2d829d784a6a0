#pragma once

#include "chart/ChartColor.h"

#include <QPen>

// A stroke: width in points and colour.
struct ChartLineStyle {
  double lineWidth = 1.0;
  ChartColor lineColor = ChartColor::blackColor();

  // A solid pen of the width (none for a width of 0 or less), flat ends.
  QPen pen() const;
  bool operator==(const ChartLineStyle&) const = default;
};
