#include "app/ReadingDisplay.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/VORNData.h"
#include "app/VORNPrefs.h"
#include "platform/text/Localization.h"

namespace {

using Colours = ReadingDisplay::Colours;

const QColor kNormal(Qt::green);
const QColor kOut(Qt::red);
const ReadingDisplay::Palette kPalette{kNormal, QColor(0x55, 0x55, 0x55), kOut};

// 23.8889 °C / 75.0 °F, 50.3 %, dew point 12.9 °C / 55.3 °F.
VORNData reading() {
  VORNData data;
  data.setReaderror(0);
  data.setCurrTempC(23.88889);
  data.setCurrTempF(75.0);
  data.setCurrRH(50.3);
  data.setCurrDPC(12.94444);
  data.setCurrDPF(55.3);
  data.setCurrDate(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
  return data;
}

Colours allNormal() {
  Colours c;
  c.tempc = c.tempf = c.rh = c.dpc = c.dpf = c.date = c.temp = c.dpt = c.rhm = kNormal;
  c.background = kPalette.background;
  return c;
}

}  // namespace

TEST(ReadingDisplay, PaletteFollowsWhetherReadingRuns) {
  EXPECT_EQ(
      ReadingDisplay::palette(true),
      (ReadingDisplay::Palette{QColor(Qt::green), QColor(0x55, 0x55, 0x55), QColor(Qt::red)}));
  EXPECT_EQ(ReadingDisplay::palette(false),
            (ReadingDisplay::Palette{QColor(Qt::red), QColor(Qt::yellow), QColor(Qt::red)}));
}

TEST(ReadingDisplay, TextsInBothUnitsAndTheMiniWindowsUnit) {
  VORNPrefs prefs;
  prefs.setDisplayDateFMT(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  prefs.setDisplayC(false);
  ReadingDisplay::Texts texts = ReadingDisplay::texts(reading(), &prefs);
  EXPECT_EQ(texts, (ReadingDisplay::Texts{"23.8889", "75.0000", "50.3000", "12.9444", "55.3000",
                                          QStringLiteral("2024-03-09 14:05:07"), "75.0",
                                          Localization::tr("mini_label_TF"), "55.3",
                                          Localization::tr("mini_label_DF"), "50.3"}));

  prefs.setDisplayC(true);
  texts = ReadingDisplay::texts(reading(), &prefs);
  EXPECT_EQ(texts.temp, "23.9");
  EXPECT_EQ(texts.temp_s, Localization::tr("mini_label_TC"));
  EXPECT_EQ(texts.dpt, "12.9");
  EXPECT_EQ(texts.dpt_s, Localization::tr("mini_label_DC"));

  // Without preferences: Celsius, and the date field keeps its text.
  texts = ReadingDisplay::texts(reading(), nullptr);
  EXPECT_EQ(texts.date, std::nullopt);
  EXPECT_EQ(texts.temp, "23.9");
}

TEST(ReadingDisplay, ColoursMarkTheDisplayUnitsValuesOutsideTheLimits) {
  struct Case {
    const char* name;
    bool running, alarms, celsius;
    double hiTemp, hiDew, hiRH;
    Colours expected;
  };
  // Limits low enough to exclude the reading make a value out of range; 1000 takes every value.
  const Colours inRange = [] {
    Colours c = allNormal();
    c.date = std::nullopt;
    return c;
  }();
  const Case cases[] = {
      {"all within", true, true, true, 1000, 1000, 1000, inRange},
      {"Fahrenheit temperature above", true, true, false, 70, 1000, 1000,
       [&] {
         Colours c = inRange;
         c.tempf = c.temp = kOut;
         return c;
       }()},
      {"Celsius temperature above", true, true, true, 20, 1000, 1000,
       [&] {
         Colours c = inRange;
         c.tempc = c.temp = kOut;
         return c;
       }()},
      {"Celsius dew point above", true, true, true, 1000, 10, 1000,
       [&] {
         Colours c = inRange;
         c.dpc = c.dpt = kOut;
         return c;
       }()},
      {"Fahrenheit dew point above", true, true, false, 1000, 50, 1000,
       [&] {
         Colours c = inRange;
         c.dpf = c.dpt = kOut;
         return c;
       }()},
      {"humidity above", true, true, false, 1000, 1000, 40,
       [&] {
         Colours c = inRange;
         c.rh = c.rhm = kOut;
         return c;
       }()},
      {"alarms off", true, false, false, -10, -10, -10, allNormal()},
      {"not reading", false, true, false, -10, -10, -10, allNormal()},
  };
  for (const Case& c : cases) {
    VORNPrefs prefs;
    prefs.setALRM_active(c.alarms);
    prefs.setDisplayC(c.celsius);
    prefs.setALRM_lotemp(-100);
    prefs.setALRM_hitemp(c.hiTemp);
    prefs.setALRM_lodewpt(-100);
    prefs.setALRM_hidewpt(c.hiDew);
    prefs.setALRM_lorelh(0);
    prefs.setALRM_hirelh(c.hiRH);
    EXPECT_EQ(ReadingDisplay::colours(kPalette, reading(), &prefs, c.running), c.expected)
        << c.name;
  }
  EXPECT_EQ(ReadingDisplay::colours(kPalette, reading(), nullptr, true), allNormal());
}
