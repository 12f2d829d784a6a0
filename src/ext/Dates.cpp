#include "ext/Dates.h"

#include "platform/text/DateDetector.h"
#include "platform/text/IcuText.h"
#include "platform/text/MacRoman.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace KTStrLib {
namespace {

UDate toUDate(const QDateTime& date) { return static_cast<UDate>(date.toMSecsSinceEpoch()); }

QDateTime fromUDate(UDate date) {
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date), Qt::LocalTime);
}

qint64 gregorianField(const QDateTime& date, UCalendarDateFields field) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(status);
  calendar.setTime(toUDate(date), status);
  const int32_t value = calendar.get(field, status);
  return U_SUCCESS(status) ? value : 0;
}

QString format(UDate date, const QString& pattern,
               const icu::Locale& locale = icu::Locale::getDefault()) {
  // ICU's calendar turns the instant into whole numbers, which a NaN or infinite one has not.
  if (!std::isfinite(date)) return QStringLiteral("");
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat formatter(IcuText::alias(pattern), locale, status);
  if (U_FAILURE(status)) return QStringLiteral("");
  icu::UnicodeString text;
  formatter.format(date, text);
  return IcuText::toQString(text);
}

// The locale, with Latin digits in place of its own where those have no Mac OS Roman byte.
icu::Locale withMacRomanDigits(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::NumberingSystem> numbers(
      icu::NumberingSystem::createInstance(locale, status));
  // An algorithmic system (Hebrew numerals) writes letters; its description is a rule, not digits.
  if (U_SUCCESS(status) && !numbers->isAlgorithmic() &&
      MacRoman::encode(IcuText::toQString(numbers->getDescription())))
    return locale;
  icu::Locale latin(locale);
  status = U_ZERO_ERROR;
  latin.setKeywordValue("numbers", "latn", status);
  return U_SUCCESS(status) ? latin : locale;
}

// Whether the pattern has a fractional-second field ('S' outside quotes).
bool hasFractionalSeconds(const QString& pattern) {
  bool quoted = false;
  for (QChar c : pattern) {
    if (c == u'\'')
      quoted = !quoted;
    else if (!quoted && c == u'S')
      return true;
  }
  return false;
}

// ICU 72 divides by zero (SIGFPE) when its fractional-second field reads 35 digits or more: it
// scales the value by a power of ten that overflows to 0. The field reads digits of any script,
// and no date text of sense holds that many.
constexpr int kFractionDigitsIcuDividesByZero = 35;

bool holdsTooManyDigitsForFractions(const QString& text) {
  const icu::UnicodeString input = IcuText::alias(text);
  int digits = 0;
  for (int32_t i = 0; i < input.length(); i = input.moveIndex32(i, 1))
    if (u_isdigit(input.char32At(i)) && ++digits >= kFractionDigitsIcuDividesByZero) return true;
  return false;
}

// A formatter of the current locale for the pattern that reads text strictly; with
// lenientCalendar, the fields are still read strictly but a wall time that a clock change skipped
// becomes an instant as a lenient calendar takes it.
std::optional<UDate> parseWith(const icu::UnicodeString& input, const QString& pattern,
                               const icu::TimeZone* zone, bool lenientCalendar) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat parser(IcuText::alias(pattern), icu::Locale::getDefault(), status);
  if (U_FAILURE(status)) return std::nullopt;
  parser.setLenient(false);
  parser.setCalendarLenient(lenientCalendar);
  if (zone) parser.setTimeZone(*zone);
  icu::ParsePosition position(0);
  const UDate date = parser.parse(input, position);
  // parse() stops where the pattern ends; text left over means the text does not fit.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return date;
}

// The whole text read in the pattern by a formatter of the current locale, not leniently.
std::optional<QDateTime> parse(const QString& text, const QString& pattern) {
  if (hasFractionalSeconds(pattern) && holdsTooManyDigitsForFractions(text)) return std::nullopt;
  const icu::UnicodeString input = IcuText::alias(text);
  if (const auto date = parseWith(input, pattern, nullptr, false)) return fromUDate(*date);
  // A strict calendar refuses a local wall time that a clock change skipped (02:30 on the night
  // summer time begins). When the same fields are valid in a zone without clock changes, the text
  // names such a time, and it is read as the lenient calendar's instant.
  const std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("Etc/UTC"));
  if (!parseWith(input, pattern, utc.get(), false)) return std::nullopt;
  const auto date = parseWith(input, pattern, nullptr, true);
  if (!date) return std::nullopt;
  return fromUDate(*date);
}

}  // namespace

QString stringFromDateFormat(const QDateTime& date, const QString& pattern) {
  if (!date.isValid()) return QStringLiteral("");
  return format(toUDate(date), pattern);
}

QString dateAsStringWithFormat(const QDateTime& date, const QString& pattern) {
  return stringFromDateFormat(date, pattern);
}

QString dateAsMacRomanStringWithFormat(const QDateTime& date, const QString& pattern) {
  if (!date.isValid()) return QStringLiteral("");
  return format(toUDate(date), pattern, withMacRomanDigits(icu::Locale::getDefault()));
}

QString formattedStringAtInterval(const QString& pattern, double interval,
                                  const QDateTime& fromDate) {
  if (!fromDate.isValid()) return QStringLiteral("");
  return format(toUDate(fromDate) + interval * 1000.0, pattern);
}

std::optional<QDateTime> dateFromStringFormat(const QString& text, const QString& pattern) {
  if (pattern.isEmpty()) return DateFromParsedString(text);
  return parse(text, pattern);
}

std::optional<QDateTime> dateFromStringFormat(const QString& text, const QString& pattern,
                                              const DateDetector& detector) {
  if (pattern.isEmpty()) return DateFromParsedString(text, detector);
  return parse(text, pattern);
}

std::optional<QDateTime> DateFromParsedString(const QString& text) {
  // Building a detector compiles its patterns (milliseconds), and a plot asks once per record:
  // the detector of the current locale is kept, and made anew only when the locale changes.
  thread_local std::optional<DateDetector> kept;
  thread_local std::string keptLocale;
  const std::string locale = icu::Locale::getDefault().getName();
  if (!kept || keptLocale != locale) {
    kept.emplace();
    keptLocale = locale;
  }
  return kept->firstDate(text);
}

std::optional<QDateTime> DateFromParsedString(const QString& text, const DateDetector& detector) {
  return detector.firstDate(text);
}

double HoursSince(const QDateTime& date, const QDateTime& other) {
  return static_cast<double>(other.msecsTo(date)) / 3600000.0;
}

qint64 dayForDate(const QDateTime& date) { return gregorianField(date, UCAL_DATE); }

qint64 monthForDate(const QDateTime& date) { return gregorianField(date, UCAL_MONTH) + 1; }

qint64 yearForDate(const QDateTime& date) { return gregorianField(date, UCAL_YEAR); }

bool sameYearAs(const QDateTime& date, const QDateTime& other) {
  return yearForDate(date) == yearForDate(other);
}

bool sameMonthAs(const QDateTime& date, const QDateTime& other) {
  return sameYearAs(date, other) && monthForDate(date) == monthForDate(other);
}

bool sameDayAs(const QDateTime& date, const QDateTime& other) {
  return sameMonthAs(date, other) && dayForDate(date) == dayForDate(other);
}

QDateTime localDate() {
  const UDate now = icu::Calendar::getNow();
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  int32_t rawOffset = 0;
  int32_t dstOffset = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone->getOffset(now, false, rawOffset, dstOffset, status);
  if (U_FAILURE(status)) rawOffset = dstOffset = 0;
  return fromUDate(now + rawOffset + dstOffset);
}

std::optional<QDateTime> dateWithYear(qint64 year, qint64 month, qint64 day, qint64 hour,
                                      qint64 minute, qint64 second) {
  constexpr qint64 kMin = std::numeric_limits<int32_t>::min() + 1;
  constexpr qint64 kMax = std::numeric_limits<int32_t>::max();
  for (qint64 value : {year, month, day, hour, minute, second})
    if (value < kMin || value > kMax) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
  if (U_FAILURE(status)) return std::nullopt;
  calendar->clear();
  // The calendar stays lenient, so components beyond their range carry over (month 13 is
  // January of the next year), as Foundation's Gregorian calendar does.
  calendar->set(UCAL_YEAR, static_cast<int32_t>(year));
  calendar->set(UCAL_MONTH, static_cast<int32_t>(month - 1));
  calendar->set(UCAL_DATE, static_cast<int32_t>(day));
  calendar->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(hour));
  calendar->set(UCAL_MINUTE, static_cast<int32_t>(minute));
  calendar->set(UCAL_SECOND, static_cast<int32_t>(second));
  const UDate date = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  // Carried-over components can leave the range of local times that the date type holds.
  const QDateTime result = fromUDate(date);
  if (!result.isValid()) return std::nullopt;
  return result;
}

}  // namespace KTStrLib
