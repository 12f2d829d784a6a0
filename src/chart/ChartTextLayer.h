#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartTextStyle.h"

#include <QSizeF>
#include <QString>
#include <optional>

// Text content of an annotation; line breaks start new lines.
struct ChartTextLayer {
  QString text;
  ChartTextStyle textStyle;
  // Filled behind the text, so that it stays readable over lines; none: the text alone.
  std::optional<ChartColor> backgroundFill;

  // The size the text needs in its style.
  QSizeF sizeThatFits() const;
};
