#include "app/RecordingNumberFormat.h"

#include "platform/text/Format.h"

#include <QRegularExpression>

namespace {

// Literal text ("%%" allowed) around one conversion: flags, width, precision, an optional l or L
// (both print a double here) and a floating-point conversion. No '*', so nothing but the value is
// ever read.
const QRegularExpression& shape() {
  static const QRegularExpression re(
      QStringLiteral("^(?:[^%]|%%)*%[-+ #0]*[0-9]*(?:\\.[0-9]*)?[lL]?[fFeEgGaA](?:[^%]|%%)*$"));
  return re;
}

}  // namespace

RecordingNumberFormat::RecordingNumberFormat(const QString& format)
    : m_valid(usable(format)), m_format(m_valid ? format : factoryFormat()) {}

// The formatter also refuses a width or precision beyond its bound, which would otherwise make
// every value of a line megabytes long.
bool RecordingNumberFormat::usable(const QString& format) {
  return shape().match(format).hasMatch() && Format::format(format, {0.0}).has_value();
}

QString RecordingNumberFormat::apply(double value) const {
  return Format::format(m_format, {value}).value_or(QString());
}
