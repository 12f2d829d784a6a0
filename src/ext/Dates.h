#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class DateDetector;

// Date formatting, parsing and Gregorian calendar comparisons, in the local time zone and ICU's
// default locale. Patterns are ICU (UTS #35) date patterns.
namespace KTStrLib {

// The date as text in the pattern.
QString stringFromDateFormat(const QDateTime& date, const QString& pattern);

// The same text as stringFromDateFormat.
QString dateAsStringWithFormat(const QDateTime& date, const QString& pattern);

// The same text for a Mac OS Roman file: Latin digits where the locale's own have no Mac OS Roman
// byte (Arabic-Indic, Bengali, Myanmar); the locale's names and calendar stay.
QString dateAsMacRomanStringWithFormat(const QDateTime& date, const QString& pattern);

// The base date moved by the interval in seconds, as text in the pattern.
QString formattedStringAtInterval(const QString& pattern, double interval,
                                  const QDateTime& fromDate);

// The whole text read in the pattern as a local time; with a null or empty pattern, the first date
// found in the text. None when it does not fit. A wall time that a clock change skipped reads as
// the lenient calendar's instant; a text of 35 digits or more for a pattern with fractional
// seconds answers none (ICU 72 would divide by zero on it).
std::optional<QDateTime> dateFromStringFormat(const QString& text, const QString& pattern);
// The same, finding dates in free text with the caller's detector (for many texts in a row).
std::optional<QDateTime> dateFromStringFormat(const QString& text, const QString& pattern,
                                              const DateDetector& detector);

// The first date found in free text, or none, with a detector of the current locale that is kept
// between calls.
std::optional<QDateTime> DateFromParsedString(const QString& text);
// The same with the caller's detector, which saves building one per text.
std::optional<QDateTime> DateFromParsedString(const QString& text, const DateDetector& detector);

// Hours from the other date to the date (positive when the date is later).
double HoursSince(const QDateTime& date, const QDateTime& other);

// Gregorian components in the local time zone.
qint64 dayForDate(const QDateTime& date);
qint64 monthForDate(const QDateTime& date);
qint64 yearForDate(const QDateTime& date);

// Same year.
bool sameYearAs(const QDateTime& date, const QDateTime& other);
// Same year and month.
bool sameMonthAs(const QDateTime& date, const QDateTime& other);
// Same year, month and day.
bool sameDayAs(const QDateTime& date, const QDateTime& other);

// Now, moved forward by the local zone's offset from UTC (read as UTC it shows the local clock).
QDateTime localDate();

// The date with those local components in the locale's calendar, or none when it cannot form one.
std::optional<QDateTime> dateWithYear(qint64 year, qint64 month, qint64 day, qint64 hour,
                                      qint64 minute, qint64 second);

}  // namespace KTStrLib
