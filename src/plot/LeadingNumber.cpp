#include "plot/LeadingNumber.h"

#include <QByteArray>

#include <charconv>
#include <cmath>

namespace PlotNumbers {
namespace {

template <typename Char>
bool isDigit(Char c) {
  return c >= '0' && c <= '9';
}

template <typename Char>
bool isBlank(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Where the number begins and ends, and where its exponent's digits begin (its end when none).
struct Extent {
  qsizetype start = 0;
  qsizetype end = 0;
  qsizetype exponent = 0;
  bool hasDigits = false;
};

template <typename Text>
Extent extentOf(Text text) {
  Extent x;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && isBlank(text[i])) ++i;
  x.start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  const qsizetype mantissa = i;
  while (i < n && isDigit(text[i])) ++i;
  qsizetype digits = i - mantissa;
  if (i < n && text[i] == '.') {
    const qsizetype fraction = ++i;
    while (i < n && isDigit(text[i])) ++i;
    digits += i - fraction;
  }
  x.hasDigits = digits > 0;
  x.exponent = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    qsizetype e = i + 1;
    if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < n && isDigit(text[e])) {
      i = e;
      while (i < n && isDigit(text[i])) ++i;
    }
  }
  x.end = i;
  return x;
}

// Whether a number out of a double's range is too large rather than too small: the two lie more
// than six hundred orders of magnitude apart, so the place of the first digit that is not 0,
// moved by the exponent, tells them apart.
bool isTooLarge(const char* begin, const char* exponent, const char* end) {
  const char* p = begin;
  if (*p == '-' || *p == '+') ++p;
  qint64 magnitude = 0;
  bool leading = true;
  for (; p < exponent && *p != '.'; ++p) {
    if (*p != '0') leading = false;
    if (!leading) ++magnitude;
  }
  if (leading && p < exponent) {
    for (++p; p < exponent && *p == '0'; ++p) --magnitude;
  }
  // The exponent is capped far beyond either limit, so that its digits never overflow.
  qint64 power = 0;
  const char* e = exponent == end ? end : exponent + 1;
  const bool negative = e < end && *e == '-';
  if (e < end && (*e == '-' || *e == '+')) ++e;
  for (; e < end && power < 100000; ++e) power = power * 10 + (*e - '0');
  return magnitude + (negative ? -power : power) > 0;
}

// strtod's answer for the number's own characters, in the C locale whatever the user's.
double convert(const char* begin, const char* exponent, const char* end) {
  // from_chars takes no plus sign.
  const bool plus = *begin == '+';
  double value = 0;
  if (std::from_chars(begin + (plus ? 1 : 0), end, value).ec != std::errc::result_out_of_range)
    return value;
  const double huge = isTooLarge(begin, exponent, end) ? HUGE_VAL : 0.0;
  return *begin == '-' ? -huge : huge;
}

}  // namespace

double leadingNumber(QStringView text) {
  const Extent x = extentOf(text);
  if (!x.hasDigits) return 0;
  // Only ASCII characters were taken, so the Latin-1 form is the number's own text.
  const QByteArray number = text.sliced(x.start, x.end - x.start).toLatin1();
  const char* begin = number.constData();
  return convert(begin, begin + (x.exponent - x.start), begin + number.size());
}

double leadingNumber(QByteArrayView text) {
  const Extent x = extentOf(text);
  if (!x.hasDigits) return 0;
  const char* begin = text.data();
  return convert(begin + x.start, begin + x.exponent, begin + x.end);
}

}  // namespace PlotNumbers
