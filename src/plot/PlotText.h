#pragma once

#include <QString>
#include <QVariant>

// How the plot component reads numbers and truth values from texts.
namespace PlotText {

// The longest leading decimal number after any white space (optional sign, digits, "." as the
// decimal point whatever the locale, optional exponent); 0 when the text begins with none.
double doubleValue(const QString& text);

// A number is on when it is not zero. A text is on when, after leading spaces, an optional sign
// and leading zeros, it begins with Y, y, T, t or a digit from 1 to 9. Anything else is off.
bool boolValue(const QVariant& value);

}  // namespace PlotText
