#include "FakeSendmail.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Dates.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const double kNaN = std::nan("");

QDateTime at(int hour, int minute, int second) {
  return QDateTime(QDate(2024, 1, 15), QTime(hour, minute, second));
}

// A reading well inside the factory limits (48/0 degrees, 80/20 percent).
VORNData reading(double tempC = 20.0, double rh = 50.0, double dpC = 10.0,
                 QDateTime date = at(10, 0, 0)) {
  VORNData data;
  data.setReaderror(0);
  data.setCurrTempC(tempC);
  data.setCurrTempF(VORNPrefs::convCtoF(tempC));
  data.setCurrRH(rh);
  data.setCurrDPC(dpC);
  data.setCurrDPF(VORNPrefs::convCtoF(dpC));
  data.setCurrDate(date);
  return data;
}

// A localized text filled as the alarm mail fills it.
QString text(const char* key, const QVariantList& values = {}) {
  const QString format = Localization::tr(QString::fromLatin1(key));
  return values.isEmpty() ? format : Format::format(format, values).value_or(QString());
}

QString opening(const QString& name, const QDateTime& sent) {
  return text("alarm_email_msg", {name, KTStrLib::dateAsStringWithFormat(
                                            sent, QStringLiteral("MM/dd/yyyy hh:mm:ss a"))});
}

}  // namespace

TEST(Alarms, InRangeTestsIncludeTheLimitsAndRejectNaN) {
  VORNPrefs prefs;  // temperature and dew point 0..48, humidity 20..80
  using Test = bool (VORNPrefs::*)(const VORNData&) const;
  const struct {
    const char* what;
    Test test;
    std::function<void(VORNData&)> set;
    bool inRange;
  } cases[] = {
      {"tempC at high", &VORNPrefs::tempCInRange, [](VORNData& d) { d.setCurrTempC(48.0); }, true},
      {"tempC above", &VORNPrefs::tempCInRange, [](VORNData& d) { d.setCurrTempC(48.0001); },
       false},
      {"tempC at low", &VORNPrefs::tempCInRange, [](VORNData& d) { d.setCurrTempC(0.0); }, true},
      {"tempC below", &VORNPrefs::tempCInRange, [](VORNData& d) { d.setCurrTempC(-0.1); }, false},
      {"tempC NaN", &VORNPrefs::tempCInRange, [](VORNData& d) { d.setCurrTempC(kNaN); }, false},
      {"tempF reads F", &VORNPrefs::tempFInRange, [](VORNData& d) { d.setCurrTempF(49.0); }, false},
      {"dptC at high", &VORNPrefs::dptCInRange, [](VORNData& d) { d.setCurrDPC(48.0); }, true},
      {"dptC below", &VORNPrefs::dptCInRange, [](VORNData& d) { d.setCurrDPC(-1.0); }, false},
      {"dptF reads F", &VORNPrefs::dptFInRange, [](VORNData& d) { d.setCurrDPF(50.0); }, false},
      {"dptF NaN", &VORNPrefs::dptFInRange, [](VORNData& d) { d.setCurrDPF(kNaN); }, false},
      {"rh at low", &VORNPrefs::rhInRange, [](VORNData& d) { d.setCurrRH(20.0); }, true},
      {"rh above", &VORNPrefs::rhInRange, [](VORNData& d) { d.setCurrRH(80.5); }, false},
      {"rh NaN", &VORNPrefs::rhInRange, [](VORNData& d) { d.setCurrRH(kNaN); }, false},
  };
  for (const auto& c : cases) {
    VORNData data = reading(20.0, 50.0, 10.0);
    data.setCurrTempF(20.0);
    data.setCurrDPF(20.0);
    c.set(data);
    EXPECT_EQ((prefs.*c.test)(data), c.inRange) << c.what;
  }
}

TEST(Alarms, Decision) {
  const struct {
    const char* what;
    std::function<void(VORNPrefs&)> set;
    VORNData data;
    bool disconnected;
    bool alarm;
  } cases[] = {
      {"all in range", [](VORNPrefs&) {}, reading(), false, false},
      {"inactive, whatever else",
       [](VORNPrefs& p) {
         p.setALRM_active(false);
         p.setALRM_disconnect(true);
       },
       reading(60.0, 95.0, 50.0), true, false},
      {"temperature at its limit", [](VORNPrefs&) {}, reading(48.0), false, false},
      {"temperature above", [](VORNPrefs&) {}, reading(48.0001), false, true},
      {"temperature below", [](VORNPrefs&) {}, reading(-0.5), false, true},
      {"temperature NaN", [](VORNPrefs&) {}, reading(kNaN), false, false},
      {"temperature alarm off", [](VORNPrefs& p) { p.setALRM_temp(false); }, reading(60.0), false,
       false},
      {"error code is not looked at", [](VORNPrefs&) {},
       [] {
         VORNData d = reading(60.0);
         d.setReaderror(3);
         return d;
       }(),
       false, true},
      {"1 h: 59:59 after the last", [](VORNPrefs& p) { p.setALRM_last(at(10, 0, 0)); },
       reading(60.0, 50.0, 10.0, at(10, 59, 59)), false, false},
      {"1 h: an hour after the last", [](VORNPrefs& p) { p.setALRM_last(at(10, 0, 0)); },
       reading(60.0, 50.0, 10.0, at(11, 0, 0)), false, true},
      {"12 h: 11:59:59 after the last",
       [](VORNPrefs& p) {
         p.setALRM_1hour(false);
         p.setALRM_last(at(10, 0, 0));
       },
       reading(60.0, 50.0, 10.0, at(21, 59, 59)), false, false},
      {"12 h: twelve hours after the last",
       [](VORNPrefs& p) {
         p.setALRM_1hour(false);
         p.setALRM_last(at(10, 0, 0));
       },
       reading(60.0, 50.0, 10.0, at(22, 0, 0)), false, true},
      {"spacing also holds a disconnection back (last reading 10:30)",
       [](VORNPrefs& p) {
         p.setALRM_disconnect(true);
         p.setALRM_last(at(10, 0, 0));
       },
       reading(20.0, 50.0, 10.0, at(10, 30, 0)), true, false},
      {"disconnection alarm", [](VORNPrefs& p) { p.setALRM_disconnect(true); }, reading(), true,
       true},
      {"disconnection, its alarm off, in range", [](VORNPrefs&) {}, reading(), true, false},
      {"disconnection, its alarm off, beyond a limit", [](VORNPrefs&) {}, reading(60.0), true,
       true},
      {"disconnect switch without a disconnection",
       [](VORNPrefs& p) { p.setALRM_disconnect(true); }, reading(), false, false},
      {"humidity at its limit", [](VORNPrefs&) {}, reading(20.0, 80.0), false, false},
      {"humidity above", [](VORNPrefs&) {}, reading(20.0, 80.1), false, true},
      {"humidity below", [](VORNPrefs&) {}, reading(20.0, 19.9), false, true},
      {"humidity alarm off", [](VORNPrefs& p) { p.setALRM_relh(false); }, reading(20.0, 10.0),
       false, false},
      {"dew point above", [](VORNPrefs&) {}, reading(20.0, 50.0, 48.5), false, true},
      {"dew point alarm off", [](VORNPrefs& p) { p.setALRM_dewpt(false); },
       reading(20.0, 50.0, 48.5), false, false},
      // Limits 48 and 0 C become 118.4 and 32 F; 49 C is 120.2 F, 47 C is 116.6 F.
      {"Fahrenheit: compared in F",
       [](VORNPrefs& p) {
         p.setDisplayC(false);
         p.convertAlarmTemps();
       },
       reading(49.0), false, true},
      {"Fahrenheit: within in F",
       [](VORNPrefs& p) {
         p.setDisplayC(false);
         p.convertAlarmTemps();
       },
       reading(47.0), false, false},
      {"Fahrenheit: the C values are not used (20 C and 10 C are below 32)",
       [](VORNPrefs& p) {
         p.setDisplayC(false);
         p.convertAlarmTemps();
       },
       reading(20.0, 50.0, 10.0), false, false},
      {"Fahrenheit: dew point in F",
       [](VORNPrefs& p) {
         p.setDisplayC(false);
         p.convertAlarmTemps();
       },
       reading(20.0, 50.0, -1.0), false, true},
  };
  for (const auto& c : cases) {
    VORNPrefs prefs;
    prefs.setALRM_active(true);
    prefs.setALRM_temp(true);
    prefs.setALRM_relh(true);
    prefs.setALRM_dewpt(true);
    c.set(prefs);
    EXPECT_EQ(prefs.alarm(c.data, c.disconnected), c.alarm) << c.what;
  }
}

TEST(Alarms, MailCarriesTheValuesUnchanged) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  VORNPrefs prefs;
  prefs.setALRM_active(true);
  prefs.setALRM_temp(true);
  prefs.setVORNName(QStringLiteral("Lab \"A\" \\ <SUBJECT>"));
  prefs.setALRM_Name(QStringLiteral("Ann \"Q\" \\ <MESSAGE>"));
  prefs.setALRM_Email(QStringLiteral("ann@example.com"));
  VORNDevice device(nullptr, false);
  device.setReadData(reading(50.0, 10.0, 10.0, at(9, 15, 0)));  // humidity alarm off: not listed

  const QDateTime before = QDateTime::currentDateTime();
  prefs.handleAlarm(device, false);
  const QDateTime after = QDateTime::currentDateTime();

  EXPECT_EQ(prefs.ALRM_last(), at(9, 15, 0));
  EXPECT_EQ(sendmail.argv(), (QStringList{"-i", "--", "ann@example.com"}));
  EXPECT_EQ(sendmail.header("To"), R"("Ann \"Q\" \\ <MESSAGE>" <ann@example.com>)");
  EXPECT_EQ(QString::fromUtf8(sendmail.header("Subject")), text("alarm_email_sub"));
  const QString tail = text("alert_email_hitemp", {50.0, 48.0});
  const QString body = sendmail.body();
  EXPECT_TRUE(body == opening(prefs.VORNName(), before) + tail ||
              body == opening(prefs.VORNName(), after) + tail)
      << body.toStdString();
  EXPECT_TRUE(body.contains("Lab \"A\" \\ <SUBJECT>"));
}

TEST(Alarms, MessageListsEachSwitchedOnLimitBeyond) {
  const struct {
    const char* what;
    std::function<void(VORNPrefs&)> set;
    VORNData data;
    bool disconnected;
    QString tail;
  } cases[] = {
      {"disconnection, all in range",
       [](VORNPrefs& p) {
         p.setALRM_disconnect(true);
         p.setALRM_relh(true);
       },
       reading(), true, text("alarm_email_disconnect")},
      {"disconnection without its alarm: the values only",
       [](VORNPrefs& p) { p.setALRM_relh(true); }, reading(20.0, 85.0), true,
       text("rh_email_hitemp", {85.0, 80.0})},
      {"every kind, in order, in Fahrenheit",
       [](VORNPrefs& p) {
         p.setALRM_disconnect(true);
         p.setALRM_relh(true);
         p.setALRM_temp(true);
         p.setALRM_dewpt(true);
         p.setDisplayC(false);
         p.convertAlarmTemps();
       },
       reading(50.0, 10.0, -5.0), true,
       text("alarm_email_disconnect") + text("rh_email_lotemp", {10.0, 20.0}) +
           text("alert_email_hitemp", {122.0, VORNPrefs::convCtoF(48.0)}) +
           text("dewpt_email_lotemp", {23.0, 32.0})},
  };
  for (const auto& c : cases) {
    FakeSendmail sendmail(QStringLiteral("sendmail-record"));
    VORNPrefs prefs;
    prefs.setALRM_active(true);
    c.set(prefs);
    VORNDevice device(nullptr, false);
    device.setReadData(c.data);
    const QDateTime before = QDateTime::currentDateTime();
    prefs.handleAlarm(device, c.disconnected);
    const QDateTime after = QDateTime::currentDateTime();
    const QString body = sendmail.body();
    EXPECT_TRUE(body == opening(prefs.VORNName(), before) + c.tail ||
                body == opening(prefs.VORNName(), after) + c.tail)
        << c.what << "\n"
        << body.toStdString();
  }
}

TEST(Alarms, NoAlarmSendsNothing) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  VORNPrefs prefs;
  prefs.setALRM_active(true);
  prefs.setALRM_temp(true);
  VORNDevice device(nullptr, false);
  device.setReadData(reading(48.0));
  prefs.handleAlarm(device, true);
  EXPECT_FALSE(sendmail.ran());
  EXPECT_FALSE(prefs.ALRM_last().isValid());
}

TEST(Alarms, RefusedMailStillStartsTheSpacing) {
  FakeSendmail sendmail(QStringLiteral("sendmail-refuse"));
  VORNPrefs prefs;
  prefs.setALRM_active(true);
  prefs.setALRM_disconnect(true);
  VORNDevice device(nullptr, false);
  device.setReadData(reading(20.0, 50.0, 10.0, at(12, 0, 0)));
  prefs.handleAlarm(device, true);
  EXPECT_EQ(prefs.ALRM_last(), at(12, 0, 0));
  EXPECT_FALSE(prefs.alarm(reading(20.0, 50.0, 10.0, at(12, 30, 0)), true));
}
