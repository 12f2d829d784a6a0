/*
 * Formats instants as text, reads text back by pattern or by free detection, and compares dates by
 * calendar fields, all in the current zone and locale. Those two stay set until the next
 * useZoneAndLocale, so the fixture sets them before each of its tests, and tests that walk through
 * locales or zones switch before they format or parse. Functions that come with and without a
 * ready DateDetector are checked against the same expectations. Further tests cover the Mac OS
 * Roman form of dates, skipped wall times and patterns that ICU must not be given.
 */
#include "ext/Dates.h"

#include "ZoneAndLocale.h"
#include "platform/text/DateDetector.h"
#include "platform/text/MacRoman.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using namespace KTStrLib;

namespace {

// New York: an evening there is already the next day in UTC.
class DatesTest : public ::testing::Test {
 protected:
  // Runs before every fixture test, so a test that ends in another locale, as the French one does,
  // cannot affect the next.
  void SetUp() override { useZoneAndLocale("America/New_York", "en_US"); }
};

// Each pattern holds a full date and a time down to the second, without which the round trip below
// could not return the same instant. They mix two-digit and longer years, 12 and 24 hours, padded
// and bare numbers, and month names with digits.
const char* const kPopUpPatterns[] = {
    "MM/dd/yyyy HH:mm:ss",  "MM/dd/yyyy hh:mm:ss a",  "M/d/yy HH:mm:ss",
    "M/d/yy hh:mm:ss a",    "M/d/yy H:m:s",           "M/d/yy h:m:s a",
    "MMM d, yyyy HH:mm:ss", "MMM d, yyyy hh:mm:ss a", "EEEE MMMM d, yyyy hh:mm:ss a",
    "d MMM y h:mm:ss a",
};

}  // namespace

TEST_F(DatesTest, FormatsInTheLocalZoneAndLocale) {
  struct Case {
    QDateTime date;
    const char* pattern;
    QString expected;
  };
  const Case cases[] = {
      {local(2024, 1, 15, 13, 45, 10), "MM/dd/yyyy HH:mm:ss", "01/15/2024 13:45:10"},
      {local(2024, 1, 15, 13, 45, 10), "MM/dd/yyyy hh:mm:ss a", "01/15/2024 01:45:10 PM"},
      {local(2024, 1, 5, 9, 5, 7), "M/d/yy H:m:s", "1/5/24 9:5:7"},
      {local(2024, 1, 15, 13, 45, 10), "EEEE MMMM d, yyyy", "Monday January 15, 2024"},
      {local(2024, 1, 15, 21, 30), "dd HH:mm", "15 21:30"},  // 02:30 on the 16th in UTC
      {local(2024, 1, 15), "", ""},
  };
  for (const Case& c : cases) {
    // The two functions have to agree on every row, including the empty pattern, which gives an
    // empty text.
    EXPECT_EQ(stringFromDateFormat(c.date, c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(dateAsStringWithFormat(c.date, c.pattern), c.expected) << c.pattern;
  }
}

TEST_F(DatesTest, FormatsAtAnInterval) {
  const QDateTime base = local(2024, 1, 15, 10, 0, 0);
  // 90 seconds after 10:00:00 is 10:01:30; the pattern drops the seconds and does not round up to
  // 10:02.
  EXPECT_EQ(formattedStringAtInterval("HH:mm", 90, base), "10:01");
  EXPECT_EQ(formattedStringAtInterval("HH:mm", -3600, base), "09:00");
  // The interval is in seconds and may have a fraction; half a second does not show in a pattern
  // that ends in seconds.
  EXPECT_EQ(formattedStringAtInterval("HH:mm:ss", 0.5, base), "10:00:00");
  // An x value that is no number still gives a text.
  EXPECT_EQ(formattedStringAtInterval("HH:mm", std::numeric_limits<double>::quiet_NaN(), base), "");
  EXPECT_EQ(formattedStringAtInterval("HH:mm", std::numeric_limits<double>::infinity(), base), "");
}

TEST_F(DatesTest, ParsesTheWholeTextWithAPattern) {
  const QDateTime instant = local(2024, 1, 15, 13, 45, 10);
  struct Case {
    const char* text;
    QString pattern;
    std::optional<QDateTime> expected;
  };
  // A pattern has to match the text from start to end, so both trailing words and a missing time
  // answer none. An empty or null pattern does not fail but hands the text to free detection.
  const Case cases[] = {
      {"01/15/2024 13:45:10", "MM/dd/yyyy HH:mm:ss", instant},
      {"01/15/2024 01:45:10 PM", "MM/dd/yyyy hh:mm:ss a", instant},
      {"01/15/2024 13:45:10", "yyyy-MM-dd", std::nullopt},
      {"01/15/2024 13:45:10", "", instant},         // free-text detection
      {"01/15/2024 13:45:10", QString(), instant},  // none: the same
      {"01/15/2024 13:45:10 and more", "MM/dd/yyyy HH:mm:ss", std::nullopt},
      {"01/15/2024", "MM/dd/yyyy HH:mm:ss", std::nullopt},
      {"02/30/2024 10:00:00", "MM/dd/yyyy HH:mm:ss", std::nullopt},  // not lenient
      {"01/15/2024 21:30:00", "MM/dd/yyyy HH:mm:ss", local(2024, 1, 15, 21, 30)},
      {"", "MM/dd/yyyy", std::nullopt},
  };
  const DateDetector detector;
  for (const Case& c : cases) {
    EXPECT_EQ(dateFromStringFormat(c.text, c.pattern), c.expected)
        << c.text << " / " << c.pattern.toStdString();
    // Passing a detector must not change any answer, also in the rows where a pattern is given and
    // no detection is called for.
    EXPECT_EQ(dateFromStringFormat(c.text, c.pattern, detector), c.expected)
        << c.text << " / " << c.pattern.toStdString();
  }
}

TEST_F(DatesTest, ParsesNamesOfTheCurrentLocale) {
  // Replaces the locale set by the fixture; the zone stays New York, so the expected instants are
  // built as elsewhere.
  useZoneAndLocale("America/New_York", "fr_FR");
  const QDateTime instant = local(2024, 1, 15, 13, 45, 10);
  EXPECT_EQ(
      dateFromStringFormat(QString::fromUtf16(u"janv. 15, 2024 13:45:10"), "MMM d, yyyy HH:mm:ss"),
      instant);
  // Month names are read in the current locale only: "Jan" is no French abbreviation, so the text
  // that would parse under en_US answers none.
  EXPECT_EQ(dateFromStringFormat("Jan 15, 2024 13:45:10", "MMM d, yyyy HH:mm:ss"), std::nullopt);
  // A date found without a time stands for midnight in the local zone.
  EXPECT_EQ(DateFromParsedString(QString::fromUtf16(u"lundi 15 janvier 2024")), local(2024, 1, 15));
}

TEST_F(DatesTest, FreeTextDetectionFollowsALocaleChange) {
  const QString german = QStringLiteral("15. Mai 2024");
  useZoneAndLocale("America/New_York", "de_DE");
  EXPECT_EQ(DateFromParsedString(german), local(2024, 5, 15));
  useZoneAndLocale("America/New_York", "en_US");
  // The same text was found a moment ago under de_DE. A detector kept from the earlier locale
  // would still find it, so this fails if the call without a detector does not follow the change.
  EXPECT_EQ(DateFromParsedString(german), std::nullopt);
  EXPECT_EQ(DateFromParsedString("May 15, 2024"), local(2024, 5, 15));
}

TEST_F(DatesTest, FreeTextDetection) {
  struct Case {
    const char* text;
    std::optional<QDateTime> expected;
  };
  // Bare numbers such as 12 and 3.5 do not make a date, and of two dates in one text the first is
  // the answer.
  const Case cases[] = {
      {"", std::nullopt},
      {"no date in here, only 12 and 3.5", std::nullopt},
      {"from 01/15/2024 13:45:10 to 02/16/2024 08:00:00", local(2024, 1, 15, 13, 45, 10)},
      {"Jan 15, 2024", local(2024, 1, 15)},
  };
  const DateDetector detector;
  for (const Case& c : cases) {
    EXPECT_EQ(DateFromParsedString(c.text), c.expected) << c.text;
    EXPECT_EQ(DateFromParsedString(c.text, detector), c.expected) << c.text;
  }
}

// Every pattern of the preferences' pop-up must read back as the instant it was written from, as
// the screen shows it and as a recording file holds it.
TEST(DatesRoundTrip, EveryPopUpPatternReadsBackToTheSecond) {
  // Chosen for their edges: one-digit fields, the last second of an hour, the first second but one
  // of a year, the noon and midnight hours that a 12-hour clock both writes as 12, the day after
  // New York's clock change in March 2025, and a leap day.
  const QDateTime instants[] = {
      local(2025, 6, 3, 9, 5, 7),    local(2025, 11, 20, 21, 59, 59), local(2026, 1, 1, 0, 0, 1),
      local(2025, 3, 10, 12, 30, 0), local(2024, 2, 29, 23, 0, 0),
  };
  // Names, marks, digits and calendars (Buddhist, Persian, Islamic) of the formatting locale.
  for (const char* locale :
       {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "ru_RU",  "pl_PL", "ja_JP",
        "zh_CN", "ko_KR", "ar_EG", "ar_SA", "fa_IR", "th_TH",  "hi_IN", "bn_BD",
        "my_MM", "he_IL", "vi_VN", "dz_BT", "ccp",   "ff_Adlm"}) {
    useZoneAndLocale("America/New_York", locale);
    // Built after the switch and once per locale, as the names and digits it must read belong to
    // the locale set just before.
    const DateDetector detector;
    for (const char* pattern : kPopUpPatterns) {
      for (const QDateTime& instant : instants) {
        // Both forms go through the same detector: the screen's text with the locale's own digits
        // and the file's text, which may have Latin ones.
        for (const QString& text : {stringFromDateFormat(instant, pattern),
                                    dateAsMacRomanStringWithFormat(instant, pattern)}) {
          // Compares whole instants, so a wrong calendar, a lost AM or PM mark or a two-digit year
          // put in another century would each show here.
          EXPECT_EQ(DateFromParsedString(text, detector), std::optional<QDateTime>(instant))
              << locale << " " << pattern << " " << text.toStdString();
        }
      }
    }
  }
}

// A recording file's date texts: Latin digits where the locale's own digits have no Mac OS Roman
// byte, in the locale's calendar; the texts on screen keep the locale's digits, and names that Mac
// OS Roman cannot hold stay as they are.
TEST(DatesMacRoman, LatinDigitsWhereTheLocalesOwnAreNotInMacRoman) {
  struct Case {
    const char* locale;
    const char16_t* shown;  // "MM/dd/yyyy HH:mm:ss" on screen
    const char* file;       // the same in a recording file
    bool monthInMacRoman;   // "MMM d, yyyy" fits Mac OS Roman
  };
  // One instant seen through several calendars: the year 2024 reads as 1445 in ar_SA, 1402 in
  // fa_IR and 2567 (2024 + 543) in th_TH. Screen and file agree on the calendar and differ at most
  // in the digits used.
  const Case cases[] = {
      {"ar_EG",
       u"\u0660\u0661/\u0661\u0665/\u0662\u0660\u0662\u0664 "
       u"\u0661\u0663:\u0664\u0665:\u0661\u0660",
       "01/15/2024 13:45:10", false},
      {"ar_SA",
       u"\u0660\u0667/\u0660\u0663/\u0661\u0664\u0664\u0665 "
       u"\u0661\u0663:\u0664\u0665:\u0661\u0660",
       "07/03/1445 13:45:10", false},  // Umm al-Qura
      {"fa_IR",
       u"\u06F1\u06F0/\u06F2\u06F5/\u06F1\u06F4\u06F0\u06F2 "
       u"\u06F1\u06F3:\u06F4\u06F5:\u06F1\u06F0",
       "10/25/1402 13:45:10", false},  // Persian
      {"bn_BD",
       u"\u09E6\u09E7/\u09E7\u09EB/\u09E8\u09E6\u09E8\u09EA "
       u"\u09E7\u09E9:\u09EA\u09EB:\u09E7\u09E6",
       "01/15/2024 13:45:10", false},
      {"my_MM",
       u"\u1040\u1041/\u1041\u1045/\u1042\u1040\u1042\u1044 "
       u"\u1041\u1043:\u1044\u1045:\u1041\u1040",
       "01/15/2024 13:45:10", false},
      {"de_DE", u"01/15/2024 13:45:10", "01/15/2024 13:45:10", true},
      {"th_TH", u"01/15/2567 13:45:10", "01/15/2567 13:45:10", false},  // Buddhist, Latin digits
  };
  const QDateTime instant = local(2024, 1, 15, 13, 45, 10);
  for (const Case& c : cases) {
    useZoneAndLocale("America/New_York", c.locale);
    EXPECT_EQ(stringFromDateFormat(instant, "MM/dd/yyyy HH:mm:ss"), QString::fromUtf16(c.shown))
        << c.locale;
    EXPECT_EQ(dateAsStringWithFormat(instant, "MM/dd/yyyy HH:mm:ss"), QString::fromUtf16(c.shown))
        << c.locale;
    // Only the digits are replaced: for ar_SA the file still says 07/03/1445 and not the Gregorian
    // 01/15/2024.
    EXPECT_EQ(dateAsMacRomanStringWithFormat(instant, "MM/dd/yyyy HH:mm:ss"), c.file) << c.locale;
    // The pop-up's patterns of digits alone always fit.
    for (const char* pattern : {"MM/dd/yyyy HH:mm:ss", "M/d/yy HH:mm:ss", "M/d/yy H:m:s"}) {
      EXPECT_TRUE(MacRoman::encode(dateAsMacRomanStringWithFormat(instant, pattern)))
          << c.locale << " " << pattern;
    }
    // A month name brings in letters of the locale's script. They are left as they are, so outside
    // de_DE the text cannot be encoded even though its digits are Latin; a caller has to be ready
    // for encode to answer none.
    const QString named = dateAsMacRomanStringWithFormat(instant, "MMM d, yyyy");
    EXPECT_EQ(MacRoman::encode(named).has_value(), c.monthInMacRoman)
        << c.locale << " " << named.toStdString();
  }
  // An invalid date gives an empty text instead of a made-up one.
  EXPECT_EQ(dateAsMacRomanStringWithFormat(QDateTime(), "MM/dd/yyyy"), "");
}

TEST_F(DatesTest, HoursSince) {
  const QDateTime base = local(2024, 1, 15, 10, 0, 0);
  // The first argument is the later one: 90 * 60 = 5400 seconds make 1.5 hours, and the sign turns
  // when the first lies before the second.
  EXPECT_DOUBLE_EQ(HoursSince(base.addSecs(90 * 60), base), 1.5);
  EXPECT_DOUBLE_EQ(HoursSince(base.addSecs(-90 * 60), base), -1.5);
  EXPECT_DOUBLE_EQ(HoursSince(base, base), 0.0);
  // Milliseconds count: 1800 ms are 1.8 s, and 1.8 / 3600 = 0.0005 hours. Whole seconds would give
  // less.
  EXPECT_DOUBLE_EQ(HoursSince(base.addMSecs(1800), base), 0.0005);
}

TEST_F(DatesTest, GregorianComponentsAndComparisons) {
  struct Case {
    QDateTime a;
    QDateTime b;
    bool year;
    bool month;
    bool day;
  };
  // A month is the same only within the same year, and a day only within the same month: March
  // 2023 and March 2024 differ in all three, though month and day number agree. One second across
  // New Year is enough to change everything.
  const Case cases[] = {
      {local(2023, 12, 31, 23, 59, 59), local(2024, 1, 1, 0, 0, 0), false, false, false},
      {local(2024, 3, 15, 12), local(2024, 4, 15, 12), true, false, false},
      {local(2023, 3, 15, 12), local(2024, 3, 15, 12), false, false, false},
      {local(2024, 1, 15, 10), local(2024, 1, 15, 21), true, true, true},  // 21:00 is the 16th UTC
      {local(2024, 1, 15, 0, 0, 0), local(2024, 1, 15, 23, 59, 59), true, true, true},
  };
  for (const Case& c : cases) {
    const std::string what =
        c.a.toString(Qt::ISODate).toStdString() + " " + c.b.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(sameYearAs(c.a, c.b), c.year) << what;
    EXPECT_EQ(sameMonthAs(c.a, c.b), c.month) << what;
    EXPECT_EQ(sameDayAs(c.a, c.b), c.day) << what;
  }
  // 21:30 in New York is 02:30 on the 16th in UTC, so the 15 expected below shows that the fields
  // are taken in the local zone.
  const QDateTime evening = local(2024, 1, 15, 21, 30);
  EXPECT_EQ(dayForDate(evening), 15);
  EXPECT_EQ(monthForDate(evening), 1);
  EXPECT_EQ(yearForDate(evening), 2024);
  EXPECT_EQ(dayForDate(local(2023, 12, 31, 23, 59, 59)), 31);
  EXPECT_EQ(monthForDate(local(2023, 12, 31, 23, 59, 59)), 12);
}

TEST_F(DatesTest, LocalDateIsAheadByTheZoneOffset) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime shifted = localDate();
  // Negative in New York: the shifted date lies four or five hours before now, depending on summer
  // time.
  const qint64 ahead = now.msecsTo(shifted) / 1000;
  // The clock is read twice and the division drops the milliseconds, so a difference of up to two
  // seconds is allowed.
  EXPECT_NEAR(ahead, now.offsetFromUtc(), 2);
  // Makes sure the zone is really in force; with an offset of zero the check above would also pass
  // for a date that was not shifted at all.
  EXPECT_LT(now.offsetFromUtc(), 0);  // New York is behind UTC
}

TEST_F(DatesTest, DateFromComponents) {
  EXPECT_EQ(dateWithYear(2024, 1, 15, 13, 45, 10), local(2024, 1, 15, 13, 45, 10));
  // Fields beyond their range roll over into the next larger one: month 13 of 2024 is January
  // 2025, and 75 minutes past 10:00 below make 11:15.
  EXPECT_EQ(dateWithYear(2024, 13, 1, 0, 0, 0), local(2025, 1, 1));
  EXPECT_EQ(dateWithYear(2024, 1, 1, 10, 75, 0), local(2024, 1, 1, 11, 15));
  // 2^40 is larger than a 32-bit integer can hold; such a year answers none and is not cut down to
  // its low bits.
  EXPECT_EQ(dateWithYear(qint64(1) << 40, 1, 1, 0, 0, 0), std::nullopt);
  // The largest value that still fits 32 bits. With it, either none or a date will do, but a date
  // that is returned has to be valid.
  const qint64 most = std::numeric_limits<int32_t>::max();
  for (const std::optional<QDateTime>& far :
       {dateWithYear(most, most, most, most, most, most), dateWithYear(most, 1, 1, 0, 0, 0),
        dateWithYear(-most, -most, -most, -most, -most, -most)}) {
    if (far) {
      EXPECT_TRUE(far->isValid());
    }
  }
}

TEST(DatesClockChange, ASkippedWallTimeReadsAsTheLenientCalendarsInstant) {
  // Instants as milliseconds in UTC: a local QDateTime follows the zone of the moment.
  const auto utc = [](int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toMSecsSinceEpoch();
  };
  struct Case {
    const char* zone;
    const char* text;
    const char* pattern;
    std::optional<qint64> expected;
  };
  // In UTC, 02:30 at Berlin's winter offset of +1 is 01:30, which the clocks there show as 03:30.
  // In Sao Paulo midnight at the earlier offset of -3 is 03:00 UTC, shown as 01:00 on the same
  // day. The last two rows keep this leniency to skipped times: hour 24 and February 30 stay
  // errors.
  const Case cases[] = {
      // Summer time began at 02:00: 02:30 is taken with the offset before the change, 03:30.
      {"Europe/Berlin", "03/31/2024 02:30:00", "MM/dd/yyyy HH:mm:ss", utc(2024, 3, 31, 1, 30)},
      // A real day whose midnight was skipped.
      {"America/Sao_Paulo", "11/04/2018", "MM/dd/yyyy", utc(2018, 11, 4, 3, 0)},
      // Fields out of their range stay refused.
      {"Europe/Berlin", "03/31/2024 24:30:00", "MM/dd/yyyy HH:mm:ss", std::nullopt},
      {"Europe/Berlin", "02/30/2024 02:30:00", "MM/dd/yyyy HH:mm:ss", std::nullopt},
  };
  for (const Case& c : cases) {
    useZoneAndLocale(c.zone, "en_US");
    const auto date = dateFromStringFormat(c.text, c.pattern);
    // A failed parse stays none and does not turn into a number, so the rows that expect a refusal
    // compare correctly.
    EXPECT_EQ(date ? std::optional(date->toMSecsSinceEpoch()) : std::nullopt, c.expected)
        << c.zone << " " << c.text;
  }
  // The loop ends in the Berlin zone, and as a plain TEST this one has no fixture to set the zone
  // anew, so it puts New York back.
  useZoneAndLocale("America/New_York", "en_US");
}

TEST_F(DatesTest, PatternsThatWouldMakeIcuDivideByZeroAnswerNone) {
  // ICU 72 divides by zero when its fractional-second field reads 35 digits or more; the
  // fixture's pattern formats a date as such a run.
  QFile file(VORN_TEST_DATA "/dates/date_pattern_fpe.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Trimmed because a line end after the pattern in the file would otherwise count as part of it.
  const QString pattern = QString::fromUtf8(file.readAll()).trimmed();
  const QString text = stringFromDateFormat(local(2024, 12, 18, 13, 45, 10), pattern);
  // Writing with this pattern must still work; only reading the result back is refused.
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(dateFromStringFormat(text, pattern), std::nullopt);
  // Here the pattern is a single letter and the long run comes from the text: 40 digits, past the
  // 35 named above. So looking at the pattern's length alone would not be enough.
  EXPECT_EQ(dateFromStringFormat(QString(40, u'9'), "S"), std::nullopt);
  // Arabic-Indic digits are read by the field just as well.
  EXPECT_EQ(dateFromStringFormat(QString(40, QChar(0x0669)), "S"), std::nullopt);
  // Fractions of sane length still read.
  EXPECT_EQ(dateFromStringFormat("01/15/2024 13:45:10.250", "MM/dd/yyyy HH:mm:ss.SSS"),
            local(2024, 1, 15, 13, 45, 10, 250));
}
