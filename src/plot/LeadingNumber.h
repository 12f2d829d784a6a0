#pragma once

#include <QStringView>

namespace PlotNumbers {

// The longest decimal number at the start of `text` after spaces, tabs and line breaks: optional
// sign, digits with a full stop as the decimal point whatever the locale, optional exponent. 0 when
// the text does not begin with one; ±infinity when it is too large for a double.
double leadingNumber(QStringView text);

}  // namespace PlotNumbers
