/*
 * Exercises the conversion between Mac Roman bytes and QString in both directions. Decoding gives
 * one UTF-16 unit for every byte value, while encoding either converts the whole text or returns
 * an empty optional. The last test runs both directions on a fixture file.
 */
#include "platform/text/MacRoman.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(MacRoman, EveryByteRoundTripsAsOneCharacter) {
  // The counter is an int because an unsigned char could never exceed 0xFF and the loop would not
  // end.
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const QByteArray bytes(1, static_cast<char>(byte));
    const QString text = MacRoman::decode(bytes);
    ASSERT_EQ(text.size(), 1) << byte;
    const std::optional<QByteArray> back = MacRoman::encode(text);
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, bytes) << byte;
  }
}

TEST(MacRoman, CharactersOfTheCurrentSet) {
  struct Case {
    unsigned char byte;
    char16_t character;
  };
  const Case cases[] = {
      {0x41, u'A'},      {0x0D, u'\r'},     {0x80, u'\u00C4'}, {0xA1, u'\u00B0'}, {0xCA, u'\u00A0'},
      {0xD0, u'\u2013'}, {0xDB, u'\u20AC'}, {0xF0, u'\uF8FF'}, {0xF5, u'\u0131'}, {0xFF, u'\u02C7'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MacRoman::decode(QByteArray(1, static_cast<char>(c.byte))),
              QString(QChar(c.character)))
        << int(c.byte);
  }
}

// One foreign character refuses everything: "abc" before the Cyrillic letter is not returned as a
// partial result.
TEST(MacRoman, ATextWithAnyCharacterOutsideTheSetGivesNothing) {
  struct Case {
    const char16_t* text;
    bool converts;
  };
  const Case cases[] = {
      {u"", true},
      {u"23.5\u00B0C \u20AC", true},
      {u"abc \u0416", false},     // Cyrillic
      {u"\u00A4", false},         // the currency sign that the euro replaced
      {u"ok \U0001F600", false},  // outside the Basic Multilingual Plane
      {u"\u0416 before ascii", false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    const std::optional<QByteArray> bytes = MacRoman::encode(text);
    EXPECT_EQ(bytes.has_value(), c.converts) << text.toStdString();
    if (bytes) {
      // One byte per UTF-16 unit: "23.5°C €" has eight of each.
      EXPECT_EQ(bytes->size(), text.size());
    }
  }
}

TEST(MacRoman, FixtureDecodesAndEncodesBack) {
  QFile file(QStringLiteral(VORN_TEST_DATA "/files/macroman.txt"));
  // Opened without QIODevice::Text, which could translate the "\r\n" that the expected text ends
  // with.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const QString expected = QString::fromUtf16(
      u"Temp 23.5\u00B0C \u2013 Pr\u00E4zision \u00B1 0.1 \u20AC \u2122 \uF8FF Caf\u00E9\r\n");
  EXPECT_EQ(MacRoman::decode(bytes), expected);
  EXPECT_EQ(MacRoman::encode(expected), std::optional<QByteArray>(bytes));
}
