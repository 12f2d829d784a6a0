#include "RecordingNumberFormat.h"

#include <QRegularExpression>

namespace {

// Literal text ("%%" allowed) around one conversion: flags, width, precision, an optional l or L
// (both print a double here) and a floating-point conversion. No '*', so nothing but the value is
// ever read.
const QRegularExpression& shape() {
  static const QRegularExpression re(QStringLiteral(
      "^((?:[^%]|%%)*)%([-+ #0]*)([0-9]*)((?:\\.[0-9]*)?)[lL]?([fFeEgGaA])((?:[^%]|%%)*)$"));
  return re;
}

QString unescape(QString literal) {
  return literal.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

}  // namespace

RecordingNumberFormat::RecordingNumberFormat(const QString& format) {
  m_valid = parse(format);
  if (!m_valid) parse(factoryFormat());
}

bool RecordingNumberFormat::parse(const QString& format) {
  const QRegularExpressionMatch m = shape().match(format);
  if (!m.hasMatch()) return false;
  m_prefix = unescape(m.captured(1));
  m_suffix = unescape(m.captured(6));
  m_conversion = ('%' + m.captured(2) + m.captured(3) + m.captured(4) + m.captured(5)).toLatin1();
  return true;
}

QString RecordingNumberFormat::apply(double value) const {
  // The conversion was checked above to take exactly one double.
  return m_prefix + QString::asprintf(m_conversion.constData(), value) + m_suffix;
}
