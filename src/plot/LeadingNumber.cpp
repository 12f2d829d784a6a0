#include "plot/LeadingNumber.h"

#include <QByteArray>

#include <locale.h>
#include <clocale>
#include <cstdlib>

namespace PlotNumbers {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

}  // namespace

double leadingNumber(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && isBlank(text[i])) ++i;
  const qsizetype start = i;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  const qsizetype mantissa = i;
  while (i < n && isDigit(text[i])) ++i;
  qsizetype digits = i - mantissa;
  if (i < n && text[i] == u'.') {
    const qsizetype fraction = ++i;
    while (i < n && isDigit(text[i])) ++i;
    digits += i - fraction;
  }
  if (digits == 0) return 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype e = i + 1;
    if (e < n && (text[e] == u'+' || text[e] == u'-')) ++e;
    if (e < n && isDigit(text[e])) {
      i = e;
      while (i < n && isDigit(text[i])) ++i;
    }
  }
  // Only ASCII characters were taken, so the Latin-1 form is the number's own text; strtod in the
  // C locale reads it as written and answers infinity or zero beyond a double's range.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  const QByteArray number = text.sliced(start, i - start).toLatin1();
  const double value = strtod_l(number.constData(), nullptr, cLocale);
  return value;
}

}  // namespace PlotNumbers
