#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartLineStyle.h"

#include <QRectF>
#include <optional>

// Rectangle content of an annotation: a border and a fill. Only the frame's size counts (a
// negative width or height counts as its magnitude); the annotation places it.
struct ChartBorderedLayer {
  QRectF frame;
  std::optional<ChartLineStyle> borderLineStyle;
  std::optional<ChartColor> fill;
};
