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
#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <vector>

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

// The names, longest first, each also without a trailing full stop.
QStringList alternatives(const QStringList& names) {
  QStringList all;
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    all << name;
    if (name.size() > 1 && name.endsWith(QLatin1Char('.'))) all << name.chopped(1);
  }
  all.removeDuplicates();
  std::sort(all.begin(), all.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return all;
}

// An alternation of the names, longest first, each also without a trailing full stop.
QString alternation(const QStringList& names) {
  QStringList all = alternatives(names);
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

// A code point of the text and the units it takes.
struct CodePoint {
  char32_t value = 0;
  qsizetype size = 1;
};

CodePoint codePointAt(QStringView text, qsizetype i) {
  if (i >= text.size()) return {0, 0};
  if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
    return {QChar::surrogateToUcs4(text[i], text[i + 1]), 2};
  return {text[i].unicode(), 1};
}

CodePoint codePointBefore(QStringView text, qsizetype i) {
  if (i <= 0) return {0, 0};
  if (text[i - 1].isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
    return {QChar::surrogateToUcs4(text[i - 2], text[i - 1]), 2};
  return {text[i - 1].unicode(), 1};
}

// What the matchers' classes surely hold: only ASCII is judged, so that no Unicode version of
// the regular expression engine can disagree.
bool surelyDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool surelyLetter(char32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// What a digit of the engine may be: a decimal digit to ICU or Qt, or a code point ICU has not
// assigned yet.
bool mayBeDigit(char32_t c) {
  if (c < 0x80) return surelyDigit(c);
  const int8_t type = u_charType(UChar32(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_UNASSIGNED ||
         QChar::category(c) == QChar::Number_DecimalDigit;
}

// The engine's white space (\s with Unicode properties): separators, the ASCII controls it
// counts, NEL and the Mongolian vowel separator.
bool isBlank(char32_t c) { return c == 0x180E || (c <= 0xFFFF && QChar::isSpace(c)); }

// The characters that a case-insensitive match may take for `c`: its full case closure, so
// every simple case folding the engine knows is within it.
std::vector<char32_t> caseVariants(char32_t c) {
  icu::UnicodeSet set{UChar32(c), UChar32(c)};
  set.closeOver(USET_CASE_INSENSITIVE);
  for (const char32_t m :
       {QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c), QChar::toCaseFolded(c)})
    set.add(UChar32(m));
  set.removeAllStrings();
  std::vector<char32_t> variants;
  for (int32_t r = 0; r < set.getRangeCount(); ++r)
    for (UChar32 x = set.getRangeStart(r); x <= set.getRangeEnd(r); ++x) variants.push_back(x);
  return variants;
}

// Names matched without regard to case, as a pattern's alternation of them is: where one stands
// at a place, it is found; something found may still differ in a way the engine sees.
class CaselessNames {
 public:
  explicit CaselessNames(const QStringList& names) {
    for (const QString& name : names) {
      std::vector<std::vector<char32_t>> chars;
      for (qsizetype i = 0; i < name.size();) {
        const CodePoint c = codePointAt(name, i);
        chars.push_back(caseVariants(c.value));
        i += c.size;
      }
      if (chars.empty()) continue;
      for (const char32_t first : chars.front()) m_byFirst[first].append(int(m_names.size()));
      m_names.push_back(std::move(chars));
    }
  }

  // Calls `found(end)` for the end of each name that may stand at `pos`.
  template <typename Found>
  void ends(QStringView text, qsizetype pos, Found found) const {
    const CodePoint first = codePointAt(text, pos);
    const auto names = m_byFirst.constFind(first.value);
    if (first.size == 0 || names == m_byFirst.cend()) return;
    for (const int index : *names) {
      const std::vector<std::vector<char32_t>>& chars = m_names[std::size_t(index)];
      qsizetype at = pos + first.size;
      bool same = true;
      for (std::size_t i = 1; same && i < chars.size(); ++i) {
        const CodePoint c = codePointAt(text, at);
        same = c.size > 0 && std::find(chars[i].begin(), chars[i].end(), c.value) != chars[i].end();
        at += c.size;
      }
      if (same) found(at);
    }
  }

  bool mayStandAt(QStringView text, qsizetype pos) const {
    bool any = false;
    ends(text, pos, [&](qsizetype) { any = true; });
    return any;
  }

  // Calls `prefix(units)` with the first three UTF-16 units (fewer for a shorter name) of each
  // way a name may be written.
  template <typename Prefix>
  void leadingUnits(Prefix prefix) const {
    for (const std::vector<std::vector<char32_t>>& chars : m_names) {
      const std::size_t count = std::min<std::size_t>(chars.size(), 3);
      std::vector<std::size_t> choice(count, 0);
      for (bool more = true; more;) {
        QString units;
        for (std::size_t i = 0; i < count; ++i) units += QString::fromUcs4(&chars[i][choice[i]], 1);
        prefix(QStringView(units).first(std::min<qsizetype>(units.size(), 3)));
        // The next combination of variants.
        more = false;
        for (std::size_t i = count; i-- > 0 && !more;) {
          if (++choice[i] < chars[i].size())
            more = true;
          else
            choice[i] = 0;
        }
      }
    }
  }

 private:
  std::vector<std::vector<std::vector<char32_t>>> m_names;  // per code point its variants
  QHash<char32_t, QList<int>> m_byFirst;                    // by a variant of the first
};

// The forms a date may take, in the order in which they are tried.
enum Form { kYearFirst, kNumeric, kDayFirst, kMonthFirst, kFormCount };

// The places in a text where one of the detector's patterns may match, found far faster than
// the patterns could search for themselves. Each check is weaker than the pattern it stands
// for, so that no place where the pattern matches is ever passed over: a place it lets through
// may still fail the pattern. The checks follow the patterns' shapes up to the year.
class DateStarts {
 public:
  DateStarts(const QStringList& months, const QStringList& weekdays, bool monthsMayStartBlank)
      : m_months(months),
        m_weekdays(weekdays),
        m_suffixes(QStringList{"st", "nd", "rd", "th"}),
        m_monthsMayStartBlank(monthsMayStartBlank) {
    for (char32_t c = 0; c < 0x10000; ++c)
      if (mayBeDigit(c)) m_kinds[c] |= kDigit;
    for (char32_t c = 0xD800; c < 0xDC00; ++c) m_kinds[c] |= kHigh;
    for (const CaselessNames* names : {&m_months, &m_weekdays}) {
      names->leadingUnits([this](QStringView units) {
        const char16_t first = units[0].unicode();
        if (units.size() == 1) {
          m_kinds[first] |= kWholeName;
          return;
        }
        m_kinds[first] |= kNameStart;
        m_pairs.set(unitsIndex(first, units[1].unicode(), 0));
        m_triples.set(unitsIndex(first, units[1].unicode(),
                                 units.size() == 2 ? char16_t(0) : units[2].unicode()));
      });
    }
    for (char16_t first = 0; first < 0x80; ++first) {
      for (char16_t second = 0; second < 0x80; ++second) {
        const uint8_t kind = m_kinds[first];
        const bool pair = (kind & kNameStart) && m_pairs.test(unitsIndex(first, second, 0));
        m_asciiPairs[first << 7 | second] =
            (kind & (kDigit | kWholeName)) | (pair ? kNameStart : 0);
      }
    }
  }

  // The first place from `from` on where a form may match, with the forms that may (one bit
  // each); the text's size and 0 when there is none.
  std::pair<qsizetype, unsigned> next(QStringView text, qsizetype from) const {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
      // Most of a text is ASCII, and most places in it start nothing: a pair of ASCII units tells
      // at once.
      const char16_t next = i + 1 < size ? units[i + 1] : 0;
      const uint8_t kind =
          (units[i] | next) < 0x80 ? m_asciiPairs[units[i] << 7 | next] : m_kinds[units[i]];
      if (kind == 0) continue;
      const bool name = nameMayStart(units, size, i, kind);
      const bool digit =
          (kind & kDigit) || ((kind & kHigh) && mayBeDigit(codePointAt(text, i).value));
      if (!name && !digit) continue;
      if (const unsigned forms = formsAt(text, i)) return {i, forms};
      if (kind & kHigh && codePointAt(text, i).size == 2) ++i;
    }
    return {size, 0};
  }

 private:
  enum Kind : uint8_t { kDigit = 1, kNameStart = 2, kWholeName = 4, kHigh = 8 };

  // Whether a month or weekday name may begin at `i`: looked for where its first two units
  // stand, then its first three (or two alone).
  bool nameMayStart(const char16_t* units, qsizetype size, qsizetype i, uint8_t kind) const {
    if (kind & kWholeName) return true;
    if (!(kind & kNameStart)) return false;
    const char16_t second = i + 1 < size ? units[i + 1] : 0;
    if (!m_pairs.test(unitsIndex(units[i], second, 0))) return false;
    const char16_t third = i + 2 < size ? units[i + 2] : 0;
    return m_triples.test(unitsIndex(units[i], second, third)) ||
           m_triples.test(unitsIndex(units[i], second, 0));
  }

  bool nameMayStart(QStringView text, qsizetype i) const {
    if (i >= text.size()) return false;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    return nameMayStart(units, text.size(), i, m_kinds[units[i]]);
  }

  static std::size_t unitsIndex(char16_t first, char16_t second, char16_t third) {
    // Two ASCII units index a table of their own, so that no ASCII pair stands for another.
    if (third == 0 && (first | second) < 0x80) return std::size_t(first) << 7 | second;
    const std::uint64_t h =
        (std::uint64_t(first) << 32 | std::uint64_t(second) << 16 | third) * 0x9E3779B97F4A7C15ull;
    return std::size_t(h >> 48);
  }

  unsigned formsAt(QStringView text, qsizetype p) const {
    unsigned forms = 0;
    const CodePoint before = codePointBefore(text, p);
    if (mayBeDigit(codePointAt(text, p).value) && !surelyDigit(before.value)) {
      const bool sepFree = before.value != '/' && before.value != '.' && before.value != '-';
      if (sepFree && separated(text, p, 4, true)) forms |= 1u << kYearFirst;
      if (sepFree && (separated(text, p, 1, false) || separated(text, p, 2, false)))
        forms |= 1u << kNumeric;
      if (dayThenMonth(text, p)) forms |= 1u << kDayFirst;
    }
    if (!nameMayStart(text, p)) return forms;
    if (!surelyLetter(before.value)) {
      m_weekdays.ends(text, p, [&](qsizetype end) {
        if (surelyLetter(codePointAt(text, end).value)) return;
        const qsizetype next = blanksAround(text, end, true);
        if (dayThenMonth(text, next)) forms |= 1u << kDayFirst;
        // Were a month to begin with a blank, it could begin inside what the weekday's tail took.
        if (m_monthsMayStartBlank || monthThenDay(text, next)) forms |= 1u << kMonthFirst;
      });
    }
    if (monthThenDay(text, p)) forms |= 1u << kMonthFirst;
    return forms;
  }

  // Past `\s*`, as much as it takes.
  static qsizetype blanks(QStringView text, qsizetype at) {
    for (CodePoint c = codePointAt(text, at); c.size > 0 && isBlank(c.value);
         c = codePointAt(text, at))
      at += c.size;
    return at;
  }

  // Past `\.?\s*`, as much as it takes.
  static qsizetype dotAndBlanks(QStringView text, qsizetype at) {
    return blanks(text, codePointAt(text, at).value == '.' ? at + 1 : at);
  }

  // Past `\.?\s*,?\s*` (`\s*,?\s*` without `dot`), as much as it takes.
  static qsizetype blanksAround(QStringView text, qsizetype at, bool dot) {
    at = dot ? dotAndBlanks(text, at) : blanks(text, at);
    return codePointAt(text, at).value == ',' ? blanks(text, at + 1) : at;
  }

  // Past `count` digits at `at`; -1 where they do not stand.
  static qsizetype digits(QStringView text, qsizetype at, int count) {
    for (int i = 0; i < count; ++i) {
      const CodePoint c = codePointAt(text, at);
      if (c.size == 0 || !mayBeDigit(c.value)) return -1;
      at += c.size;
    }
    return at;
  }

  // One or two digits that no digit follows, ending where `end` is called.
  template <typename End>
  static bool dayDigits(QStringView text, qsizetype at, End end) {
    bool any = false;
    for (int count = 1; count <= 2; ++count) {
      const qsizetype past = digits(text, at, count);
      if (past >= 0 && !surelyDigit(codePointAt(text, past).value)) any = end(past) || any;
    }
    return any;
  }

  // `(?<y>\d{4}|\d{2})(?![\d:])`
  static bool yearAt(QStringView text, qsizetype at) {
    for (const int count : {4, 2}) {
      const qsizetype past = digits(text, at, count);
      const char32_t next = past < 0 ? 0 : codePointAt(text, past).value;
      if (past >= 0 && !surelyDigit(next) && next != ':') return true;
    }
    return false;
  }

  // `count` digits, a separator, one or two digits, the same separator, then the day (`day`) or
  // the year.
  static bool separated(QStringView text, qsizetype p, int count, bool day) {
    const qsizetype first = digits(text, p, count);
    if (first < 0) return false;
    const char32_t sep = codePointAt(text, first).value;
    if (sep != '-' && sep != '/' && sep != '.') return false;
    for (int middle = 1; middle <= 2; ++middle) {
      const qsizetype second = digits(text, first + 1, middle);
      if (second < 0 || codePointAt(text, second).value != sep) continue;
      if (day ? dayDigits(text, second + 1, [](qsizetype) { return true; })
              : yearAt(text, second + 1))
        return true;
    }
    return false;
  }

  // Calls `found(end)` past each way a day (one or two digits, an English ordinal suffix) may
  // stand at `p`.
  template <typename Found>
  void days(QStringView text, qsizetype p, Found found) const {
    const char32_t before = codePointBefore(text, p).value;
    if (surelyDigit(before) || surelyLetter(before)) return;
    dayDigits(text, p, [&](qsizetype past) {
      found(past);
      m_suffixes.ends(text, past, found);
      return true;
    });
  }

  bool monthThenYear(QStringView text, qsizetype at) const {
    if (m_monthsMayStartBlank) return true;
    if (!nameMayStart(text, at)) return false;
    bool found = false;
    m_months.ends(text, at, [&](qsizetype end) {
      if (!surelyLetter(codePointAt(text, end).value) &&
          yearAt(text, blanksAround(text, end, true)))
        found = true;
    });
    return found;
  }

  bool dayThenMonth(QStringView text, qsizetype p) const {
    bool found = false;
    days(text, p, [&](qsizetype end) {
      if (!found) found = monthThenYear(text, dotAndBlanks(text, end));
    });
    return found;
  }

  bool monthThenDay(QStringView text, qsizetype p) const {
    if (m_monthsMayStartBlank) return m_months.mayStandAt(text, p);
    if (!nameMayStart(text, p)) return false;
    bool found = false;
    m_months.ends(text, p, [&](qsizetype end) {
      if (found || surelyLetter(codePointAt(text, end).value)) return;
      days(text, dotAndBlanks(text, end), [&](qsizetype dayEnd) {
        if (yearAt(text, blanksAround(text, dayEnd, false))) found = true;
      });
    });
    return found;
  }

  CaselessNames m_months;
  CaselessNames m_weekdays;
  CaselessNames m_suffixes;
  bool m_monthsMayStartBlank;
  std::array<uint8_t, 0x10000> m_kinds{};
  std::array<uint8_t, 0x4000> m_asciiPairs{};  // the kind of a unit followed by another
  std::bitset<0x10000> m_pairs;                // the first two units of names
  std::bitset<0x10000> m_triples;              // the first three units (a name of two: those and 0)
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
  std::unique_ptr<DateStarts> starts;

  std::optional<QDateTime> resolve(Fields fields) const;
  std::optional<QDateTime> read(const QRegularExpressionMatch& match, Month month, int day) const;
  // The first date at the places that `places(text, from)` gives, each with the forms to try.
  template <typename Places>
  std::optional<QDateTime> first(const QString& text, Places places) const;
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
  // Each pattern matches only where it is asked to (\G): the places where a date may begin are
  // found first. The blanks before a year, a day or a month are taken all at once (an atomic
  // group), which gives the same matches, as none of these begins with a blank, a full stop or a
  // comma, and keeps a long run of blanks from costing its square.
  const auto startsBlank = [](const QString& name) {
    return name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(',')) ||
           isBlank(codePointAt(name, 0).value);
  };
  const bool monthsMayStartBlank = std::any_of(monthNames.cbegin(), monthNames.cend(), startsBlank);
  const auto atomic = [](const QString& part) { return QStringLiteral("(?>%1)").arg(part); };
  const auto beforeMonth = [&](const QString& part) {
    return monthsMayStartBlank ? part : atomic(part);
  };
  const QString weekdays = alternation(weekdayNames);
  const auto weekday = [&](bool monthNext) {
    const QString tail = QStringLiteral("\\.?\\s*,?\\s*");
    return QStringLiteral("(?:(?<![\\p{L}\\p{M}])(?:%1)%2%3)?")
        .arg(weekdays, noLetter, monthNext ? beforeMonth(tail) : atomic(tail));
  };
  const QString month = QStringLiteral("(?<mon>%1)%2").arg(alternation(monthNames), noLetter);
  const QString day = QStringLiteral("(?<![\\d\\p{L}])(?<d>\\d{1,2})(?!\\d)(?:st|nd|rd|th)?");
  const QString year = QStringLiteral("(?<y>\\d{4}|\\d{2})(?![\\d:])");

  auto compile = [](const QString& pattern) {
    QRegularExpression expression(
        QStringLiteral("\\G") + pattern,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
  };
  m.yearFirst = compile(QStringLiteral("(?<![\\d/.-])(?<y>\\d{4})(?<sep>[-/.])"
                                       "(?<m>\\d{1,2})\\k<sep>(?<d>\\d{1,2})(?!\\d)") +
                        isoTime);
  m.numeric =
      compile(QStringLiteral("(?<![\\d/.-])(?<a>\\d{1,2})(?<sep>[-/.])(?<b>\\d{1,2})\\k<sep>") +
              year + time);
  m.monthFirst = compile(weekday(true) + month + atomic(QStringLiteral("\\.?\\s*")) + day +
                         atomic(QStringLiteral("\\s*,?\\s*")) + year + time);
  m.dayFirst = compile(weekday(false) + day + beforeMonth(QStringLiteral("\\.?\\s*")) + month +
                       atomic(QStringLiteral("\\.?\\s*(?<comma>,)?\\s*")) + year + time);
  m.starts = std::make_unique<DateStarts>(alternatives(monthNames), alternatives(weekdayNames),
                                          monthsMayStartBlank);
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

template <typename Places>
std::optional<QDateTime> DateDetector::Matchers::first(const QString& text, Places places) const {
  using Reader = std::optional<QDateTime> (*)(const QRegularExpressionMatch&, const Matchers&);
  const Reader byMonthName = [](const QRegularExpressionMatch& match, const Matchers& m) {
    const auto month = m.months.constFind(match.captured(QStringLiteral("mon")).toCaseFolded());
    return month == m.months.cend()
               ? std::nullopt
               : m.read(match, *month, number(match.capturedView(QStringLiteral("d"))));
  };
  const std::pair<const QRegularExpression*, Reader> forms[] = {
      {&yearFirst,
       [](const QRegularExpressionMatch& match, const Matchers& m) {
         // ISO 8601 is Gregorian whatever the locale's calendar.
         return m.read(match, Month{number(match.capturedView(QStringLiteral("m"))) - 1, true},
                       number(match.capturedView(QStringLiteral("d"))));
       }},
      {&numeric,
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
      {&dayFirst, byMonthName},
      {&monthFirst, byMonthName},
  };

  // The engine finds nothing in a text that is not valid UTF-16.
  if (!QStringView(text).isValidUtf16()) return std::nullopt;
  // The first place where a form reads as a date gives it; where several do, the longest.
  Candidate best;
  for (qsizetype from = 0; best.start < 0;) {
    const auto [start, possible] = places(text, from);
    if (possible == 0) break;
    for (int form = 0; form < kFormCount; ++form) {
      if (!(possible & (1u << form))) continue;
      const auto& [expression, reader] = forms[form];
      const QRegularExpressionMatch match =
          expression->match(text, start, QRegularExpression::NormalMatch,
                            QRegularExpression::DontCheckSubjectStringMatchOption);
      if (!match.hasMatch()) continue;
      const std::optional<QDateTime> date = reader(match, *this);
      if (!date) continue;
      const qsizetype length = match.capturedLength();
      if (best.start < 0 || length > best.length || (length == best.length && best.yieldsTie)) {
        // Where month names are numbers (Dzongkha), "2 10 2038" reads both ways: a comma before
        // the year marks the month-first form ("MMM d, y"), its absence the day-first one.
        const bool yields = expression == &dayFirst && match.hasCaptured(QStringLiteral("comma"));
        best = {start, length, yields, *date};
      }
    }
    from = start + (text.at(start).isHighSurrogate() ? 2 : 1);
  }
  if (best.start < 0) return std::nullopt;
  return best.date;
}

std::optional<QDateTime> DateDetector::firstDate(const QString& text) const {
  if (!m_matchers) return std::nullopt;  // moved from
  const DateStarts& starts = *m_matchers->starts;
  return m_matchers->first(
      text, [&](QStringView view, qsizetype from) { return starts.next(view, from); });
}

std::optional<QDateTime> DateDetector::firstDateTryingEveryPlace(const QString& text) const {
  if (!m_matchers) return std::nullopt;
  return m_matchers->first(text, [](QStringView view, qsizetype from) {
    return from < view.size() ? std::pair{from, (1u << kFormCount) - 1}
                              : std::pair{view.size(), 0u};
  });
}
