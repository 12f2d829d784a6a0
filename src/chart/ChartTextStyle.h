#pragma once

#include "chart/ChartColor.h"

#include <QFont>
#include <QString>

// Text alignment codes of the desktop framework.
enum ChartTextAlignment : int {
  ChartTextAlignmentLeft = 0,
  ChartTextAlignmentRight = 1,
  ChartTextAlignmentCenter = 2,
};

// How a text is drawn: font name ("Helvetica", "Courier-Bold", ...), size in points, colour and
// alignment code.
struct ChartTextStyle {
  QString fontName = QStringLiteral("Helvetica");
  double fontSize = 12.0;
  ChartColor color = ChartColor::blackColor();
  int textAlignment = ChartTextAlignmentLeft;

  // The font: a "-Bold", "-Oblique" or "-BoldOblique" suffix of the name selects the weight and
  // slant of the family before it. Its pixel size is the point size, since the chart draws with one
  // unit per point on every device.
  QFont font() const;
  // Qt's horizontal alignment flag for the code; left for unknown codes.
  Qt::Alignment qtAlignment() const;
  bool operator==(const ChartTextStyle&) const = default;
};
