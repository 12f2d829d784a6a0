#include "platform/text/DateDetector.h"

#include "platform/text/IcuText.h"

#include <unicode/smpdtfmt.h>

#include <gtest/gtest.h>

#include "ZoneAndLocale.h"

namespace {

class DateDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override { useZoneAndLocale("America/New_York", "en_US"); }
};

}  // namespace

TEST_F(DateDetectorTest, RecognisesTheFormsItShould) {
  struct Case {
    const char16_t* text;
    std::optional<QDateTime> expected;
  };
  const Case cases[] = {
      {u"01/15/2024 13:45:10", local(2024, 1, 15, 13, 45, 10)},
      {u"01/15/2024 01:45:10 PM", local(2024, 1, 15, 13, 45, 10)},
      {u"1/15/24 13:45:10", local(2024, 1, 15, 13, 45, 10)},
      {u"1/5/24 9:5:7", local(2024, 1, 5, 9, 5, 7)},
      {u"1/5/24 9:5:7 pm", local(2024, 1, 5, 21, 5, 7)},
      {u"1/5/24 12:00:00 AM", local(2024, 1, 5, 0, 0, 0)},
      {u"1/5/24 12:00:00 PM", local(2024, 1, 5, 12, 0, 0)},
      {u"1/5/24 1:45\u202FPM", local(2024, 1, 5, 13, 45)},
      {u"Jan 15, 2024 13:45:10", local(2024, 1, 15, 13, 45, 10)},
      {u"Monday January 15, 2024 01:45:10 PM", local(2024, 1, 15, 13, 45, 10)},
      {u"Monday, January 15, 2024", local(2024, 1, 15)},
      {u"15 Jan 2024 1:45:10 PM", local(2024, 1, 15, 13, 45, 10)},
      {u"Sep. 3, 2025", local(2025, 9, 3)},
      {u"Sep 3, 2025", local(2025, 9, 3)},
      {u"2024-01-15T13:45:10", local(2024, 1, 15, 13, 45, 10)},
      {u"2024-01-15T13:45:10.250", local(2024, 1, 15, 13, 45, 10, 250)},
      {u"2024-01-15T18:45:10Z", local(2024, 1, 15, 13, 45, 10)},
      {u"2024-01-16T02:30:00+01:00", local(2024, 1, 15, 20, 30)},
      {u"2024-01-15 13:45", local(2024, 1, 15, 13, 45)},
      {u"2024-01-15", local(2024, 1, 15)},
      {u"15.01.2024 08:00", local(2024, 1, 15, 8, 0)},
      {u"15/01/2024", local(2024, 1, 15)},  // only the day-first order makes a date
      {u"01/15/2024\t23.5\t74.3", local(2024, 1, 15)},
      {u"01/15/2024 13:45:10,23.5,74.3", local(2024, 1, 15, 13, 45, 10)},
      {u"logged at 3/4/2025 10:00:00 then 5/6/2025", local(2025, 3, 4, 10)},
      {u"Jan 15, 2024 then 2023-01-01", local(2024, 1, 15)},
      {u"2023-01-01 then Jan 15, 2024", local(2023, 1, 1)},
      {u"01/15/2024 25:00:00", local(2024, 1, 15)},  // no such time: the date alone
      // The clocks skipped 02:00-03:00 that day: the wall time moves past the gap.
      {u"03/10/2024 02:30:00", local(2024, 3, 10, 3, 30)},
      {u"2024-03-10 02:30", local(2024, 3, 10, 3, 30)},
      {u"13/45/2024 then 02/03/2024", local(2024, 2, 3)},
      {u"Feb 30, 2024", std::nullopt},
      {u"", std::nullopt},
      {u"no date here 12:30", std::nullopt},
      {u"version 1.2.3", std::nullopt},
      {u"Remarkable 15 Janitors 2024", std::nullopt},
  };
  const DateDetector detector(icu::Locale("en_US"));
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(detector.firstDate(text), c.expected) << text.toStdString();
  }
}

// Two-digit years fall where ICU's own parser puts them.
TEST_F(DateDetectorTest, TwoDigitYearsFollowIcusCenturyWindow) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat icu(icu::UnicodeString(u"M/d/yy"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  const int startYear = QDateTime::currentDateTime().addYears(-80).date().year();
  const DateDetector detector;
  for (int yy : {0, 24, 50, 99, startYear % 100, (startYear + 1) % 100, (startYear + 99) % 100}) {
    for (const char* monthDay : {"1/1/", "12/31/"}) {
      const QString text =
          QString::fromLatin1(monthDay) + QString::number(yy).rightJustified(2, '0');
      icu::ParsePosition position(0);
      const UDate expected = icu.parse(
          icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.utf16()), text.size()),
          position);
      ASSERT_GT(position.getIndex(), 0) << text.toStdString();
      const std::optional<QDateTime> found = detector.firstDate(text);
      ASSERT_TRUE(found.has_value()) << text.toStdString();
      EXPECT_EQ(found->date().year(),
                QDateTime::fromMSecsSinceEpoch(qint64(expected)).date().year())
          << text.toStdString();
    }
  }
}

TEST_F(DateDetectorTest, LocaleNamesAndDigits) {
  struct Case {
    const char* locale;
    const char16_t* text;
    QDateTime expected;
  };
  const Case cases[] = {
      {"de_DE", u"Montag, 15. Januar 2024 13:45", local(2024, 1, 15, 13, 45)},
      {"de_DE", u"15. März 2024", local(2024, 3, 15)},
      {"fr_FR", u"15 janv. 2024 01:45:10 PM", local(2024, 1, 15, 13, 45, 10)},
      {"fr_FR", u"lundi 15 janvier 2024", local(2024, 1, 15)},
      {"de_DE", u"Jan 15, 2024", local(2024, 1, 15)},  // English names count everywhere
      {"ar_EG", u"\u0661\u0665/\u0660\u0661/\u0662\u0660\u0662\u0664", local(2024, 1, 15)},
      // Chakma and Adlam digits lie outside the Basic Multilingual Plane.
      {"ccp",
       u"\U00011137\U00011136/\U00011136\U00011138/\U00011138\U00011136\U00011139\U0001113E "
       u"\U00011137\U00011139:\U0001113A\U0001113B",
       local(2038, 10, 2, 13, 45)},
      {"ccp",
       u"\U00011137\U00011139/\U00011138\U00011138/\U00011138\U00011136\U00011138\U0001113A then "
       u"\U00011136\U00011137/\U00011136\U00011138/\U00011138\U00011136\U00011138\U0001113A",
       local(2024, 1, 2)},  // 13/22/2024 is no date, so on to 01/02/2024
      {"ff_Adlm", u"\U0001E951\U0001E950/\U0001E952/\U0001E953\U0001E958", local(2038, 10, 2)},
      // Dzongkha's abbreviated months are numbers: the comma tells "MMM d, y" from "d MMM y".
      {"dz", u"\u0F22 \u0F21\u0F20 \u0F22\u0F20\u0F23\u0F28", local(2038, 10, 2)},
      {"dz", u"\u0F21\u0F20 \u0F22, \u0F22\u0F20\u0F23\u0F28", local(2038, 10, 2)},
  };
  for (const Case& c : cases) {
    const DateDetector detector{icu::Locale(c.locale)};
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(detector.firstDate(text), std::optional<QDateTime>(c.expected))
        << c.locale << " " << text.toStdString();
  }
}

TEST_F(DateDetectorTest, BuildsForIcusDefaultLocaleUnlessToldOtherwise) {
  useZoneAndLocale("America/New_York", "de_DE");
  const DateDetector german;
  useZoneAndLocale("America/New_York", "en_US");
  const QString text = QStringLiteral("15. Mai 2024");
  EXPECT_EQ(german.firstDate(text), std::optional(local(2024, 5, 15)));
  EXPECT_EQ(DateDetector().firstDate(text), std::nullopt);
  EXPECT_EQ(DateDetector(icu::Locale("de_DE")).firstDate(text), std::optional(local(2024, 5, 15)));
}

// The detector looks only where a date may begin; wherever the first date stands in a long text,
// and whatever nearly makes a date before it, it is the one found.
TEST_F(DateDetectorTest, FindsTheFirstDateWhereverItStands) {
  QString words;
  while (words.size() < 5000) words += QStringLiteral("reading door sensor room x9 humid of the ");
  const QString blanks(10000, QLatin1Char(' '));
  struct Case {
    QString text;
    std::optional<QDateTime> expected;
  };
  const Case cases[] = {
      {QStringLiteral("01/15/2024 then ") + words, local(2024, 1, 15)},
      {words + QStringLiteral("Jan 15, 2024 ") + words, local(2024, 1, 15)},
      {words + QStringLiteral("2024-01-15T13:45"), local(2024, 1, 15, 13, 45)},
      {words + QStringLiteral("Jan 15, 2024 then 2023-01-01"), local(2024, 1, 15)},
      {QStringLiteral("x9 1/2/3 21.5 Jan 5 Monday 13/45/2024 then 15 Jan 2024"),
       local(2024, 1, 15)},
      {QStringLiteral("Jan 1 Jan 1 Jan 1 Jan 2024"), local(2024, 1, 1)},
      {QStringLiteral("the 3rd of May 2024, or May 3rd, 2024"), local(2024, 5, 3)},
      {QStringLiteral("MONDAY, jANUARY 15, 2024 2:05 pm"), local(2024, 1, 15, 14, 5)},
      {QString::fromUtf16(u"\u017Fep 3, 2024"), local(2024, 9, 3)},  // long s folds to s
      // A long run of blanks inside a date or before one.
      {QStringLiteral("Jan 15") + blanks + QStringLiteral(", 2024"), local(2024, 1, 15)},
      {QStringLiteral("Monday") + blanks + QStringLiteral("x, Tuesday 3 Feb 2024"),
       local(2024, 2, 3)},
      {QStringLiteral("12024-01-15 or 2024-01-150"), std::nullopt},
      {QStringLiteral("1/2/3 4/5/6 7.8.9 ") + words, std::nullopt},
      // The regular expression engine reads nothing in a text that is not UTF-16.
      {QStringLiteral("a") + QChar(0xD800) + QStringLiteral(" 01/15/2024"), std::nullopt},
  };
  const DateDetector detector(icu::Locale("en_US"));
  for (const Case& c : cases)
    EXPECT_EQ(detector.firstDate(c.text), c.expected) << c.text.left(60).toStdString();
  EXPECT_EQ(
      DateDetector(icu::Locale("ar_EG"))
          .firstDate(QString::fromUtf16(u"\u0633\u062C\u0644 \u0661\u0662\u0663 \u0664\u0665 "
                                        u"\u0661\u0665/\u0660\u0661/\u0662\u0660\u0662\u0664")),
      std::optional(local(2024, 1, 15)));
}

// The detector tries its patterns only where its quick checks let a date begin; trying them at
// every place must find the same. The recording's patterns and the locales' own long forms, in
// locales with Latin digits, Arabic-Indic digits and month names in other scripts, as written,
// in capitals and with the year cut off, each after text that nearly makes a date.
TEST_F(DateDetectorTest, FindsWhatTryingEveryPlaceFinds) {
  const char* const patterns[] = {
      "MM/dd/yyyy HH:mm:ss",   "MM/dd/yyyy hh:mm:ss a",     "M/d/yy H:m:s",
      "yyyy-MM-dd'T'HH:mm:ss", "MMM d, yyyy hh:mm:ss a",    "EEEE MMMM d, yyyy hh:mm:ss a",
      "d MMM y h:mm:ss a",     "EEEE, d MMMM y 'at' HH:mm", "LLLL d, y",
      "dd.MM.yyyy, HH:mm",
  };
  const UDate instants[] = {1705326310000.0, 1726000000000.0, 1715000000000.0};
  for (const char* name : {"en_US", "de_DE", "ar_EG", "ru_RU", "el_GR", "ja_JP"}) {
    useZoneAndLocale("America/New_York", name);
    const icu::Locale locale(name);
    const DateDetector detector(locale);
    QStringList dates;
    for (const char* pattern : patterns) {
      UErrorCode status = U_ZERO_ERROR;
      icu::SimpleDateFormat format(icu::UnicodeString(pattern), locale, status);
      ASSERT_TRUE(U_SUCCESS(status)) << pattern;
      for (const UDate instant : instants) {
        icu::UnicodeString text;
        format.format(instant, text);
        dates << IcuText::toQString(text);
      }
    }
    for (const QString& date : dates) {
      for (const QString& text :
           {date, date.toUpper(), date.chopped(2), date.left(date.size() / 2)}) {
        for (const QString& before : {QString(), QStringLiteral("12 x9 1/2/3 Jan 5, "),
                                      dates.first().left(6) + dates.last().left(7)}) {
          const QString whole = before + text;
          EXPECT_EQ(detector.firstDate(whole), detector.firstDateTryingEveryPlace(whole))
              << name << " " << whole.toStdString();
        }
      }
      EXPECT_TRUE(detector.firstDate(date)) << name << " " << date.toStdString();
    }
  }
}
