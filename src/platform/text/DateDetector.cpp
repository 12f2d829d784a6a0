#include "platform/text/DateDetector.h"

#include "platform/text/IcuText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QVarLengthArray>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <string>

namespace {

// The values of the digits, of any script, as the locale's numbering system may write them; some
// scripts' digits lie outside the Basic Multilingual Plane.
QVarLengthArray<int, 9> digitValues(QStringView digits) {
  QVarLengthArray<int, 9> values;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    char32_t c = digits[i].unicode();
    if (digits[i].isHighSurrogate() && i + 1 < digits.size() && digits[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(digits[i], digits[i + 1]);
      ++i;
    }
    values.append(std::max(0, QChar::digitValue(c)));
  }
  return values;
}

int number(QStringView digits) {
  int value = 0;
  for (int digit : digitValues(digits)) value = value * 10 + digit;
  return value;
}

// A decimal fraction of a second as milliseconds; digits past the third are dropped.
int milliseconds(QStringView fraction) {
  const QVarLengthArray<int, 9> digits = digitValues(fraction);
  int value = 0;
  for (qsizetype i = 0; i < 3; ++i) value = value * 10 + (i < digits.size() ? digits[i] : 0);
  return value;
}

// An alternation of the names, longest first, each also without a trailing full stop.
QString alternation(const QStringList& names) {
  QStringList all;
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    all << name;
    if (name.size() > 1 && name.endsWith(QLatin1Char('.'))) all << name.chopped(1);
  }
  all.removeDuplicates();
  std::sort(all.begin(), all.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (QString& name : all) name = QRegularExpression::escape(name);
  return all.join(QLatin1Char('|'));
}

// A month as the calendar that names it counts it.
struct Month {
  int index = -1;         // 0-based, as ICU counts months
  bool gregorian = true;  // else in the locale's own calendar
};

// The parts of a date as the text gives them.
struct Fields {
  int year = 0;
  bool twoDigitYear = false;
  Month month;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int msec = 0;
};

struct Candidate {
  qsizetype start = -1;
  qsizetype length = 0;
  bool yieldsTie = false;  // another reading of the same text is the better one
  QDateTime date;
};

}  // namespace

struct DateDetector::Matchers {
  icu::Locale locale;
  QRegularExpression yearFirst;   // 2024-01-15T13:45:10, 2024/01/15 13:45
  QRegularExpression numeric;     // 01/15/2024 01:45:10 PM, 1/5/24 13:5:7, 15.01.2024
  QRegularExpression monthFirst;  // [Monday] January 15, 2024 ..., Jan 15, 2024 ...
  QRegularExpression dayFirst;    // [Monday] 15 Jan 2024 ..., 15 janv. 2024 ...
  QHash<QString, Month> months;   // case-folded name
  QHash<QString, bool> markers;   // case-folded AM/PM mark -> is PM

  std::optional<QDateTime> resolve(Fields fields) const;
  std::optional<QDateTime> read(const QRegularExpressionMatch& match, Month month, int day) const;
};

DateDetector::DateDetector(const icu::Locale& locale) : m_matchers(std::make_unique<Matchers>()) {
  Matchers& m = *m_matchers;
  m.locale = locale;
  QStringList monthNames;
  QStringList weekdayNames;
  QStringList markerNames;
  // The locale's own names, in its own calendar, first; English names of the Gregorian months
  // also count where they do not clash.
  UErrorCode calendarStatus = U_ZERO_ERROR;
  const std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(locale, calendarStatus));
  const std::string type = U_SUCCESS(calendarStatus) ? calendar->getType() : "gregorian";
  for (const bool english : {false, true}) {
    const bool gregorian = english || type == "gregorian";
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols =
        english ? icu::DateFormatSymbols(icu::Locale::getEnglish(), "gregorian", status)
                : icu::DateFormatSymbols(locale, type.c_str(), status);
    if (U_FAILURE(status)) continue;
    for (auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
      for (auto width : {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED}) {
        int32_t count = 0;
        const icu::UnicodeString* months = symbols.getMonths(count, context, width);
        for (int32_t i = 0; i < count; ++i) {
          const QString name = IcuText::toQString(months[i]);
          if (name.isEmpty()) continue;
          monthNames << name;
          for (const QString& key : {name, name.endsWith('.') ? name.chopped(1) : name}) {
            if (!m.months.contains(key.toCaseFolded()))
              m.months.insert(key.toCaseFolded(), Month{i, gregorian});
          }
        }
        const icu::UnicodeString* weekdays = symbols.getWeekdays(count, context, width);
        for (int32_t i = 1; i < count; ++i) weekdayNames << IcuText::toQString(weekdays[i]);
      }
    }
    int32_t count = 0;
    const icu::UnicodeString* marks = symbols.getAmPmStrings(count);
    for (int32_t i = 0; i < std::min(count, 2); ++i) {
      const QString mark = IcuText::toQString(marks[i]);
      if (mark.isEmpty()) continue;
      markerNames << mark;
      if (!m.markers.contains(mark.toCaseFolded())) m.markers.insert(mark.toCaseFolded(), i == 1);
    }
  }
  for (const auto& [mark, pm] : {std::pair{"a.m.", false}, std::pair{"p.m.", true}}) {
    const QString text = QString::fromLatin1(mark);
    markerNames << text;
    if (!m.markers.contains(text)) m.markers.insert(text, pm);
  }

  const QString noLetter = QStringLiteral("(?![\\p{L}\\p{M}])");
  const QString mark = QStringLiteral("(?:[\\s\\x{202F}\\x{00A0}]*(?<ap>%1)%2)?")
                           .arg(alternation(markerNames), noLetter);
  const QString time =
      QStringLiteral(
          "(?:(?:\\s*,\\s*|\\s+at\\s+|\\s+)(?<h>\\d{1,2}):(?<mi>\\d{1,2})(?::(?<s>\\d{1,2}))?"
          "(?![\\d:])%1)?")
          .arg(mark);
  const QString isoTime = QStringLiteral(
                              "(?:(?:T|\\s*,\\s*|\\s+)(?<h>\\d{1,2}):(?<mi>\\d{2})(?::(?<s>\\d{2})"
                              "(?:\\.(?<f>\\d{1,9}))?)?(?![\\d:])"
                              "(?:(?<z>Z|[+-]\\d{2}(?::?\\d{2})?)(?![\\d\\p{L}])|%1))?")
                              .arg(mark);
  const QString weekday = QStringLiteral("(?:(?<![\\p{L}\\p{M}])(?:%1)%2\\.?\\s*,?\\s*)?")
                              .arg(alternation(weekdayNames), noLetter);
  const QString month = QStringLiteral("(?<mon>%1)%2").arg(alternation(monthNames), noLetter);
  const QString day = QStringLiteral("(?<![\\d\\p{L}])(?<d>\\d{1,2})(?!\\d)(?:st|nd|rd|th)?");
  const QString year = QStringLiteral("(?<y>\\d{4}|\\d{2})(?![\\d:])");

  auto compile = [](const QString& pattern) {
    QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
  };
  m.yearFirst = compile(QStringLiteral("(?<![\\d/.-])(?<y>\\d{4})(?<sep>[-/.])"
                                       "(?<m>\\d{1,2})\\k<sep>(?<d>\\d{1,2})(?!\\d)") +
                        isoTime);
  m.numeric =
      compile(QStringLiteral("(?<![\\d/.-])(?<a>\\d{1,2})(?<sep>[-/.])(?<b>\\d{1,2})\\k<sep>") +
              year + time);
  m.monthFirst = compile(weekday + month + QStringLiteral("\\.?\\s*") + day +
                         QStringLiteral("\\s*,?\\s*") + year + time);
  m.dayFirst = compile(weekday + day + QStringLiteral("\\.?\\s*") + month +
                       QStringLiteral("\\.?\\s*(?<comma>,)?\\s*") + year + time);
}

DateDetector::~DateDetector() = default;
DateDetector::DateDetector(DateDetector&&) noexcept = default;
DateDetector& DateDetector::operator=(DateDetector&&) noexcept = default;

// The local instant of the fields in the calendar of the month's name (the locale's own for
// numbers), as the locale's formatter writes them; none when the calendar has no such date.
std::optional<QDateTime> DateDetector::Matchers::resolve(Fields fields) const {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(
      fields.month.gregorian
          ? new icu::GregorianCalendar(icu::TimeZone::createDefault(), locale, status)
          : icu::Calendar::createInstance(icu::TimeZone::createDefault(), locale, status));
  if (!calendar || U_FAILURE(status)) return std::nullopt;
  UDate centuryStart = 0;
  if (fields.twoDigitYear) {
    // ICU's window for two-digit years: the hundred years that begin eighty years ago.
    calendar->setTime(icu::Calendar::getNow(), status);
    calendar->add(UCAL_YEAR, -80, status);
    centuryStart = calendar->getTime(status);
    const int startYear = calendar->get(UCAL_YEAR, status);
    fields.year += startYear / 100 * 100;
    if (fields.year < startYear) fields.year += 100;
    if (fields.year != startYear) fields.twoDigitYear = false;
  }
  auto instant = [&](int year) -> std::optional<UDate> {
    for (const bool lenient : {false, true}) {
      UErrorCode timeStatus = U_ZERO_ERROR;
      calendar->clear();
      calendar->setLenient(lenient);
      calendar->set(year, fields.month.index, fields.day, fields.hour, fields.minute,
                    fields.second);
      calendar->set(UCAL_MILLISECOND, fields.msec);
      const UDate date = calendar->getTime(timeStatus);
      if (U_FAILURE(timeStatus)) continue;
      if (!lenient) return date;
      // A wall time that the clocks skipped still names its day: take the instant the lenient
      // calendar gives it, but not a day that does not exist (February 30).
      if (calendar->get(UCAL_YEAR, timeStatus) == year &&
          calendar->get(UCAL_MONTH, timeStatus) == fields.month.index &&
          calendar->get(UCAL_DATE, timeStatus) == fields.day && U_SUCCESS(timeStatus))
        return date;
    }
    return std::nullopt;
  };
  std::optional<UDate> date = instant(fields.year);
  if (date && fields.twoDigitYear && *date < centuryStart) date = instant(fields.year + 100);
  if (!date) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*date), Qt::LocalTime);
}

std::optional<QDateTime> DateDetector::Matchers::read(const QRegularExpressionMatch& match,
                                                      Month month, int day) const {
  Fields fields;
  fields.month = month;
  const QStringView year = match.capturedView(QStringLiteral("y"));
  fields.year = number(year);
  fields.twoDigitYear = digitValues(year).size() == 2;
  fields.day = day;
  if (match.hasCaptured(QStringLiteral("h"))) {
    fields.hour = number(match.capturedView(QStringLiteral("h")));
    fields.minute = number(match.capturedView(QStringLiteral("mi")));
    fields.second = number(match.capturedView(QStringLiteral("s")));
    fields.msec = milliseconds(match.capturedView(QStringLiteral("f")));
    bool valid = fields.hour <= 23 && fields.minute <= 59 && fields.second <= 59;
    if (match.hasCaptured(QStringLiteral("ap"))) {
      valid = valid && fields.hour <= 12;
      if (fields.hour == 12) fields.hour = 0;
      if (markers.value(match.captured(QStringLiteral("ap")).toCaseFolded())) fields.hour += 12;
    }
    // A time of day out of range leaves the date, which stands on its own.
    if (!valid) fields.hour = fields.minute = fields.second = fields.msec = 0;
  }
  const QString zone = match.captured(QStringLiteral("z"));
  if (zone.isEmpty()) return resolve(fields);

  const QDate date(fields.year, fields.month.index + 1, fields.day);
  if (!date.isValid()) return std::nullopt;
  int offset = 0;
  if (zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
    const QString digits = QString(zone).remove(QLatin1Char(':'));
    offset = number(QStringView(digits).mid(1, 2)) * 3600 + number(QStringView(digits).mid(3)) * 60;
    if (digits.startsWith(QLatin1Char('-'))) offset = -offset;
  }
  const QTime time(fields.hour, fields.minute, fields.second, fields.msec);
  return QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
}

std::optional<QDateTime> DateDetector::firstDate(const QString& text) const {
  if (!m_matchers) return std::nullopt;  // moved from
  const Matchers& m = *m_matchers;
  using Reader = std::optional<QDateTime> (*)(const QRegularExpressionMatch&, const Matchers&);
  const Reader byMonthName = [](const QRegularExpressionMatch& match, const Matchers& m) {
    const auto month = m.months.constFind(match.captured(QStringLiteral("mon")).toCaseFolded());
    return month == m.months.cend()
               ? std::nullopt
               : m.read(match, *month, number(match.capturedView(QStringLiteral("d"))));
  };
  const std::pair<const QRegularExpression*, Reader> forms[] = {
      {&m.yearFirst,
       [](const QRegularExpressionMatch& match, const Matchers& m) {
         // ISO 8601 is Gregorian whatever the locale's calendar.
         return m.read(match, Month{number(match.capturedView(QStringLiteral("m"))) - 1, true},
                       number(match.capturedView(QStringLiteral("d"))));
       }},
      {&m.numeric,
       [](const QRegularExpressionMatch& match, const Matchers& m) {
         int first = number(match.capturedView(QStringLiteral("a")));
         int second = number(match.capturedView(QStringLiteral("b")));
         // Slashes and dashes put the month first, full stops the day, unless only the other
         // order makes a date.
         const bool dayFirst = match.capturedView(QStringLiteral("sep")) == u"."
                                   ? second <= 12
                                   : (first > 12 && second <= 12);
         if (dayFirst) std::swap(first, second);
         if (first < 1 || first > 13) return std::optional<QDateTime>();
         // Numbers count in the locale's calendar, as its formatter writes them.
         return m.read(match, Month{first - 1, false}, second);
       }},
      {&m.dayFirst, byMonthName},
      {&m.monthFirst, byMonthName},
  };

  Candidate best;
  for (const auto& [expression, reader] : forms) {
    qsizetype offset = 0;
    while (offset <= text.size()) {
      const QRegularExpressionMatch match = expression->match(text, offset);
      if (!match.hasMatch()) break;
      const qsizetype start = match.capturedStart();
      if (best.start >= 0 && start > best.start) break;
      if (const std::optional<QDateTime> date = reader(match, m)) {
        const qsizetype length = match.capturedLength();
        if (best.start < 0 || start < best.start ||
            (start == best.start &&
             (length > best.length || (length == best.length && best.yieldsTie)))) {
          // Where month names are numbers (Dzongkha), "2 10 2038" reads both ways: a comma before
          // the year marks the month-first form ("MMM d, y"), its absence the day-first one.
          const bool yields =
              expression == &m.dayFirst && match.hasCaptured(QStringLiteral("comma"));
          best = {start, length, yields, *date};
        }
        break;
      }
      // Past the whole first character: a search from inside a surrogate pair finds nothing.
      offset = start + (start < text.size() && text.at(start).isHighSurrogate() ? 2 : 1);
    }
  }
  if (best.start < 0) return std::nullopt;
  return best.date;
}
