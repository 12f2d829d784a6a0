/*
 * Reads numbers and truth values leniently: what cannot be read gives 0 or false, not an error.
 */
#include "plot/PlotText.h"

#include <QRegularExpression>

namespace PlotText {

double doubleValue(const QString& text) {
  // The exponent counts only with a digit of its own, so "3e" reads as 3, ".5x" as 0.5 and "12.5
  // kg" as 12.5.
  static const QRegularExpression number(
      QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return 0.0;
  bool ok = false;
  const double v = m.captured(1).toDouble(&ok);
  return ok ? v : 0.0;
}

bool boolValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString s = value.toString();
      qsizetype i = 0;
      while (i < s.size() && s[i].isSpace()) ++i;
      if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
      while (i < s.size() && s[i] == u'0') ++i;
      if (i >= s.size()) return false;
      // This is the first character after sign and zeros: "-01" is on through its 1, while "0.5"
      // is off because a full stop stands here.
      const QChar c = s[i];
      return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    default: {
      bool ok = false;
      const double d = value.toDouble(&ok);
      return ok && d != 0.0;
    }
  }
}

}  // namespace PlotText
