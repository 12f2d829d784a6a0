#pragma once

#include <QDateTime>
#include <QString>

// The text of a clicked point's value label: the series name, then x and y separated by a comma
// and a space.
class PointLabelText {
 public:
  struct XFormat {
    // 1: numeric x; any other value: x is seconds after `refDate`, written in `datePattern`.
    qint64 xValueType = 0;
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    QString datePattern;
    QDateTime refDate;
  };

  // `yStyle` is the y labels' number style (1 decimal, 4 scientific) with the locale's defaults.
  static QString text(const QString& name, double x, double y, const XFormat& xFormat,
                      quint64 yStyle);

  // x of a numeric plot: plain digits, at least one before the point, the given fraction digits.
  static QString plainNumber(double value, int minimumDecimals, int maximumDecimals);
  // A number in the locale's decimal (1) or scientific (4) style with that style's defaults.
  static QString styledNumber(double value, quint64 style);
};
