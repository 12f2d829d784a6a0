/*
 * Checks the reading record and the conversion of raw sensor answers into temperature, humidity
 * and dew point, without any hardware. Report bytes go straight into calcTemps or calcAir, which
 * update the one reading the device holds. The temperature answer normally comes first, because
 * the humidity calculation uses the stored temperature and leaves the date alone. The range check
 * then decides the reading's error code.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/VORNData.h"
#include "app/VORNDevice.h"

namespace {

// A value printed to as many significant digits as the expectation shows.
QString printed(double value, const char* expected) {
  // Leading zeros do not count but later ones do: "0.0020002" gives 5 digits and "75.00002" gives
  // 7. The 'g' format drops trailing zeros, so an expected text must not end in a zero after the
  // point.
  int digits = 0;
  for (const char* c = expected; *c; ++c) {
    if (*c >= '0' && *c <= '9' && (digits > 0 || *c != '0')) ++digits;
  }
  return QString::number(value, 'g', digits);
}

void answer(VORNDevice& device, uint16_t raw, bool temperature) {
  // The high byte comes first: 6500 is 0x1964 and becomes 0x19, 0x64. The other six bytes are
  // zero.
  const uint8_t report[8] = {uint8_t(raw >> 8), uint8_t(raw & 0xFF)};
  if (temperature) {
    device.calcTemps(report);
  } else {
    device.calcAir(report);
  }
}

}  // namespace

TEST(VORNData, NewReadingHasCodeTwoZerosAndItsMakingDate) {
  // The time is taken before and after construction, so the reading's date only has to lie between
  // the two.
  const QDateTime before = QDateTime::currentDateTime();
  const VORNData reading;
  EXPECT_EQ(reading.readerror(), 2);
  for (double value : {reading.currTempC(), reading.currTempF(), reading.currRH(),
                       reading.currDPC(), reading.currDPF()})
    EXPECT_EQ(value, 0.0);
  EXPECT_GE(reading.currDate(), before);
  EXPECT_LE(reading.currDate(), QDateTime::currentDateTime());
}

TEST(VORNData, CopyKeepsItsOwnDate) {
  VORNData first;
  first.setReaderror(6);
  first.setCurrRH(42.5);
  const QDateTime original(QDate(2024, 3, 1), QTime(12, 0));
  first.setCurrDate(original);
  const VORNData copy(first);
  // The source is changed after copying. A date shared between the two objects would show up in
  // the copy.
  first.setCurrDate(original.addDays(1));
  EXPECT_EQ(copy.currDate(), original);
  EXPECT_EQ(copy.readerror(), 6);
  EXPECT_EQ(copy.currRH(), 42.5);
}

TEST(VORNDevice, InitializerState) {
  VORNDevice device(nullptr, false);
  EXPECT_EQ(device.deviceRef(), nullptr);
  EXPECT_FALSE(device.connected());
  EXPECT_FALSE(device.recording());
  EXPECT_FALSE(device.paused());
  EXPECT_FALSE(device.gotData());
  EXPECT_EQ(device.waitingOn(), 0);
  EXPECT_EQ(device.readData().readerror(), 2);
  ASSERT_NE(device.buffer(), nullptr);
  // The storage is the device's own and takes a whole report.
  std::fill(device.buffer(), device.buffer() + VORNDevice::kReportSize, 0xAB);
  // The second constructor argument is the initial connected state, even with a null device.
  EXPECT_TRUE(VORNDevice(nullptr, true).connected());
}

TEST(VORNDevice, ObservedFlagsNotifyEveryAssignmentWithTheOldValue) {
  VORNDevice device(nullptr, false);
  QSignalSpy spy(&device, &VORNDevice::valueChanged);
  QStringList seenAfterStore;
  // The handler reads the flag during the notification, which shows that the new value is stored
  // before the signal goes out. The signal's own argument carries the old value.
  QObject::connect(&device, &VORNDevice::valueChanged, [&](const QString& key, const QVariant&) {
    const bool now = key == "connected"   ? device.connected()
                     : key == "recording" ? device.recording()
                                          : device.paused();
    seenAfterStore << QStringLiteral("%1=%2").arg(key).arg(now);
  });
  device.setConnected(true);
  device.setConnected(true);  // the value already held notifies too
  device.setRecording(false);
  device.setPaused(true);
  device.setWaitingOn(2);  // the other fields notify nobody
  device.setGotData(true);
  ASSERT_EQ(spy.count(), 4);
  EXPECT_EQ(spy[0][0].toString(), "connected");
  // The first assignment reports the old value false. The second reports true, because the first
  // had already been stored.
  EXPECT_EQ(spy[0][1].toBool(), false);
  EXPECT_EQ(spy[1][1].toBool(), true);
  EXPECT_EQ(spy[2][0].toString(), "recording");
  EXPECT_EQ(spy[3][0].toString(), "paused");
  EXPECT_EQ(seenAfterStore, QStringList({"connected=1", "connected=1", "recording=0", "paused=1"}));
}

// The sensor's published conversion examples, to the last digit they print.
TEST(VORNDevice, TemperatureConversionExamples) {
  struct Case {
    uint16_t raw;
    const char* celsius;
    const char* fahrenheit;
  };
  // One raw step is 0.01 degrees Celsius above -41.1111, so 6500 gives 65 - 41.1111 = 23.8889. The
  // rows 0 and 65535 are the ends of the unsigned 16-bit range and would expose a signed
  // interpretation.
  const std::vector<Case> cases = {
      {6500, "23.8889", "75.00002"},  // bytes 0x19 0x64
      {0, "-41.1111", "-41.99998"},
      {65535, "614.2389", "1137.63002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    VORNDevice device(nullptr, true);
    // These values differ from those of a new reading, whose humidity is 0 and code 2, so a reset
    // by the temperature answer would be noticed.
    device.readData().setCurrRH(12.5);
    device.readData().setReaderror(0);
    const QDateTime before = QDateTime::currentDateTime();
    answer(device, c.raw, true);
    const VORNData& r = device.readData();
    EXPECT_EQ(printed(r.currTempC(), c.celsius), c.celsius);
    EXPECT_EQ(printed(r.currTempF(), c.fahrenheit), c.fahrenheit);
    EXPECT_GE(r.currDate(), before);
    // Only the temperature and the date change.
    EXPECT_EQ(r.currRH(), 12.5);
    EXPECT_EQ(r.readerror(), 0);
  }
}

// Code 6 is reached in two ways. Raw 0 gives a humidity below 0, for which the dew point is not a
// number. Raw 100 gives a humidity just inside the range, but its dew point of -82.71 lies below
// the limit of -40.
TEST(VORNDevice, HumidityConversionExamples) {
  struct Case {
    uint16_t rawHumidity;
    const char* humidity;
    const char* dewPointC;  // "nan" when not a number
    const char* dewPointF;
    int code;
  };
  // All at the temperature of raw 6500 (23.8889 degrees).
  const std::vector<Case> cases = {
      {1500, "50.305557", "12.93136", "55.27645", 0},  // bytes 0x05 0xDC
      {0, "-4.011111", "nan", "nan", 6},
      {100, "0.0020002", "-82.71", "-116.884", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rawHumidity);
    VORNDevice device(nullptr, true);
    // The temperature has to be in place before the humidity answer, since both the humidity and
    // the dew point depend on it.
    answer(device, 6500, true);
    const QDateTime dated = device.readData().currDate();
    answer(device, c.rawHumidity, false);
    const VORNData& r = device.readData();
    EXPECT_EQ(printed(r.currRH(), c.humidity), c.humidity);
    // A NaN compares unequal even to itself, so it needs isnan and not a comparison of values.
    if (QByteArray(c.dewPointC) == "nan") {
      EXPECT_TRUE(std::isnan(r.currDPC()));
      EXPECT_TRUE(std::isnan(r.currDPF()));
    } else {
      EXPECT_EQ(printed(r.currDPC(), c.dewPointC), c.dewPointC);
      EXPECT_EQ(printed(r.currDPF(), c.dewPointF), c.dewPointF);
    }
    EXPECT_EQ(r.readerror(), c.code);
    EXPECT_EQ(r.currDate(), dated);  // a reading is dated by its temperature answer
  }
}

TEST(VORNDevice, HumidityUsesTheTemperatureTheReadingHolds) {
  VORNDevice device(nullptr, true);
  // At 25 degrees the temperature term vanishes: RH = -4 + 0.0405 raw - 0.0000028 raw^2.
  device.readData().setCurrTempC(25.0);
  answer(device, 1500, false);
  const double raw = 1500.0;
  // For raw 1500 this is -6.3 + 56.75 = 50.45, against 50.305557 at 23.8889 degrees. The
  // comparison is exact, so the order of operations matters: regrouping the terms can change the
  // last bit.
  EXPECT_EQ(device.readData().currRH(), raw * raw * -2.8e-06 + (0.0405 * raw + -4.0));
  EXPECT_EQ(device.readData().currTempC(), 25.0);
}

TEST(VORNDevice, RangeCheckBoundsPassAndValuesBeyondSetSix) {
  struct Case {
    double tempC, dewPointC, humidity;
    int code;
  };
  const double nan = std::nan("");
  // Temperature and dew point may run from -40 to 51 and humidity from 0 to 100, limits included.
  // Each failing row moves one value 0.01 past a limit and keeps the others inside, so every limit
  // is tested alone.
  const std::vector<Case> cases = {
      {51.0, 10.0, 50.0, 0},   {-40.0, 10.0, 50.0, 0},  {20.0, 51.0, 50.0, 0},
      {20.0, -40.0, 50.0, 0},  {20.0, 10.0, 0.0, 0},    {20.0, 10.0, 100.0, 0},
      {51.01, 10.0, 50.0, 6},  {-40.01, 10.0, 50.0, 6}, {20.0, 51.01, 50.0, 6},
      {20.0, -40.01, 50.0, 6}, {20.0, 10.0, 100.01, 6}, {20.0, 10.0, -0.01, 6},
      {20.0, nan, 0.0, 0},  // the dew point of a humidity of exactly 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tempC << " " << c.dewPointC << " " << c.humidity);
    VORNDevice device(nullptr, true);
    VORNData& r = device.readData();
    // Code 3 is neither of the expected results, so the check has to write the code in both cases.
    // A reading within range is set back to 0.
    r.setReaderror(3);
    r.setCurrTempC(c.tempC);
    r.setCurrDPC(c.dewPointC);
    r.setCurrRH(c.humidity);
    device.setErrorCheck();
    EXPECT_EQ(r.readerror(), c.code);
    EXPECT_EQ(r.currTempC(), c.tempC);  // values stay as they were
  }
}
