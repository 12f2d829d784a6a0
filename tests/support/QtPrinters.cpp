#include "QtPrinters.h"

#include <QLocale>
#include <QTimeZone>

#include <cstdio>

namespace {

// Printable ASCII as it stands; quotes, backslashes and control characters escaped as in C; the
// rest of the text as UTF-8.
void printQuoted(const QByteArray& bytes, bool text, std::ostream* out) {
  *out << '"';
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
      case '\\':
        *out << '\\' << c;
        break;
      case '\n':
        *out << "\\n";
        break;
      case '\r':
        *out << "\\r";
        break;
      case '\t':
        *out << "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && !text)) {
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
          *out << escaped;
        } else {
          *out << c;
        }
    }
  }
  *out << '"';
}

std::string number(double value) {
  return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

}  // namespace

void PrintTo(const QString& text, std::ostream* out) {
  if (text.isNull()) {
    *out << "null QString";
    return;
  }
  printQuoted(text.toUtf8(), true, out);
}

void PrintTo(const QByteArray& data, std::ostream* out) {
  if (data.isNull()) {
    *out << "null QByteArray";
    return;
  }
  printQuoted(data, false, out);
}

void PrintTo(const QDateTime& date, std::ostream* out) {
  if (!date.isValid()) {
    *out << (date.isNull() ? "null QDateTime" : "invalid QDateTime");
    return;
  }
  // A local time or a time zone's shows its offset too, so that dates that read alike in their
  // own zones still tell apart.
  const QDateTime withOffset = date.toOffsetFromUtc(date.offsetFromUtc());
  *out << withOffset.toString(Qt::ISODateWithMs).toStdString();
  if (date.timeSpec() == Qt::LocalTime) *out << " local time";
  if (date.timeSpec() == Qt::TimeZone) *out << ' ' << date.timeZone().id().toStdString();
}

void PrintTo(const QPointF& point, std::ostream* out) {
  *out << '(' << number(point.x()) << ", " << number(point.y()) << ')';
}

void PrintTo(const QRectF& rect, std::ostream* out) {
  *out << '(' << number(rect.x()) << ", " << number(rect.y()) << ", " << number(rect.width())
       << " × " << number(rect.height()) << ')';
}
