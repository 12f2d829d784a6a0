/*
 * Composes a point's label from its series name, x and y. text() writes x as plain digits or as a
 * date, depending on the x value type, and y in the given number style; each number gets a
 * formatter of its own, so no setting carries over.
 */
#include "plot/PointLabelText.h"

#include "chart/ChartNumberFormatter.h"
#include "ext/Dates.h"

QString PointLabelText::plainNumber(double value, int minimumDecimals, int maximumDecimals) {
  ChartNumberFormatter formatter(ChartNumberFormatter::NoStyle);
  formatter.setMaximumFractionDigits(maximumDecimals);
  formatter.setMinimumFractionDigits(minimumDecimals);
  formatter.setMinimumIntegerDigits(1);
  return formatter.stringForValue(value);
}

QString PointLabelText::styledNumber(double value, quint64 style) {
  return ChartNumberFormatter(int(style)).stringForValue(value);
}

QString PointLabelText::text(const QString& name, double x, double y, const XFormat& xFormat,
                             quint64 yStyle) {
  const QString xText =
      xFormat.xValueType == 1
          ? plainNumber(x, xFormat.minimumDecimals, xFormat.maximumDecimals)
          : KTStrLib::formattedStringAtInterval(xFormat.datePattern, x, xFormat.refDate);
  // One arg() call fills all three places in a single pass, so a series name containing "%2" is
  // left as it is.
  return QStringLiteral("%1\n%2, %3").arg(name, xText, styledNumber(y, yStyle));
}
