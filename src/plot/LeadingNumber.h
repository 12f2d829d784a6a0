#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace PlotNumbers {

// The longest decimal number at the start of `text` after spaces, tabs and line breaks: optional
// sign, digits with a full stop as the decimal point whatever the locale, optional exponent. 0 when
// the text does not begin with one; ±infinity when it is too large for a double.
double leadingNumber(QStringView text);
// The same for the bytes of a one-byte text whose lower half is ASCII (Mac OS Roman): a number is
// made of ASCII characters alone. Nothing is copied, however long the number.
double leadingNumber(QByteArrayView text);

}  // namespace PlotNumbers
