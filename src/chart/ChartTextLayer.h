#pragma once

#include "chart/ChartTextStyle.h"

#include <QSizeF>
#include <QString>

// Text content of an annotation; line breaks start new lines.
struct ChartTextLayer {
  QString text;
  ChartTextStyle textStyle;

  // The size the text needs in its style.
  QSizeF sizeThatFits() const;
};
