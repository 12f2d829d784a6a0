/*
 * Runs a SensorExchange against a simulated sensor and checks what it leaves in the VORNDevice:
 * the connection, the request being awaited, the last reading and its error code. Plugging and
 * unplugging go through the simulated backend and reach the device once the event loop has run,
 * which is why tests settle before checking. The read and reset calls return only after their
 * exchange has ended, yet timers still fire inside them, so some tests step in halfway. Requests
 * are compared as raw bytes, and waits are checked against the slice length.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/SensorExchange.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "platform/hid/HidDevice.h"
#include "platform/hid/SimulatedHidDevice.h"
#include "platform/hid/SimulatedSensor.h"
#include "platform/loop/RunLoop.h"

namespace {

// Seconds per wait slice. An unanswered request is given 100 slices, so a timeout here takes 100 ×
// 0.005 s = 500 ms.
constexpr double kSlice = 0.005;

// The exchange alone, with no window: the simulated sensor as its HID backend, short wait slices.
class DeviceExchange : public ::testing::Test {
 protected:
  // The raw pointer is taken before the move, because the exchange owns the backend afterwards.
  // The slot ignores the signal's value and reads the device back, so each entry shows the state a
  // listener would find at that moment.
  void SetUp() override {
    vorn = device.get();
    auto backend = std::make_unique<SimulatedSensor>();
    sim = backend.get();
    exchange.setHidBackend(std::move(backend));
    exchange.setWaitSlice(kSlice);
    QObject::connect(vorn, &VORNDevice::valueChanged, [this](const QString& key, const QVariant&) {
      const bool now = key == "connected"   ? vorn->connected()
                       : key == "recording" ? vorn->recording()
                                            : vorn->paused();
      notifications << QStringLiteral("%1=%2").arg(key).arg(now);
    });
  }
  // Checked after every test: no events may still be held back in the run loop, and no test may
  // have left a top-level widget.
  void TearDown() override {
    EXPECT_EQ(RunLoop::main().heldEventCount(), 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the exchange needs no window";
  }

  void launch() {
    exchange.startDiscovery(vorn);
    settle();
  }
  // Spins the Qt event loop for 20 ms so that queued matches, removals and input reports are
  // delivered.
  void settle() { QTest::qWait(20); }
  // Returns a reference to the live reading, so tests that compare with an earlier state copy it
  // into a VORNData first.
  VORNData& reading() { return vorn->readData(); }
  // A good reading first, so that later failures can be told from it.
  void goodReading(uint16_t rawTemp, uint16_t rawRH) {
    // The ASSERT below leaves only this helper, not the calling test. Each call also adds two
    // requests to the sent reports.
    sim->setRawTemperature(rawTemp);
    sim->setRawHumidity(rawRH);
    exchange.ReadVORNAsynch();
    ASSERT_EQ(reading().readerror(), 0);
  }
  // Puts the report ID in front of the payload, so a reset with ID 1 and payload 03 00 is listed
  // as 01 03 00.
  QList<QByteArray> sentBytes() const {
    QList<QByteArray> sent;
    for (const auto& report : sim->sentReports())
      sent << QByteArray(1, char(report.reportID)) + report.bytes;
    return sent;
  }

  // The device object outlives the exchange, whose callbacks take it as their context.
  std::unique_ptr<VORNDevice> device = std::make_unique<VORNDevice>(nullptr, false);
  // Must stay declared after the device: members are destroyed in reverse order, so the exchange
  // goes first.
  SensorExchange exchange;
  VORNDevice* vorn = nullptr;
  // Not owned; it points into the backend held by the exchange.
  SimulatedSensor* sim = nullptr;
  QStringList notifications;
};

// The sensor is already there when discovery starts, yet the connection is made only by the event
// loop. No read has been asked for, so the code 2 at the end is the one the reading already
// carried.
TEST_F(DeviceExchange, SensorPluggedInBeforeLaunchConnectsOnceThroughTheLoop) {
  const int unit = sim->plugIn();
  exchange.startDiscovery(vorn);
  EXPECT_FALSE(vorn->connected());  // not inside the set-up
  settle();
  EXPECT_TRUE(vorn->connected());
  EXPECT_TRUE(sim->isOpen(unit));
  EXPECT_NE(vorn->deviceRef(), nullptr);
  EXPECT_EQ(notifications, QStringList({"connected=1"}));
  EXPECT_EQ(reading().readerror(), 2);  // matching leaves the reading alone
}

// The refusal shows up in the shared reading as code 8 while the first sensor stays connected. A
// removal must therefore be matched to the device in use: the second unit's departure may not
// disconnect the first.
TEST_F(DeviceExchange, SecondSensorIsRefusedWithEightAndItsRemovalChangesNothing) {
  sim->plugIn();
  launch();
  HidDevice* first = vorn->deviceRef();
  const int second = sim->plugIn();
  settle();
  EXPECT_EQ(reading().readerror(), 8);
  EXPECT_FALSE(sim->isOpen(second));
  EXPECT_EQ(vorn->deviceRef(), first);
  sim->unplug(second);
  settle();
  EXPECT_TRUE(vorn->connected());
  EXPECT_EQ(vorn->deviceRef(), first);
  EXPECT_EQ(notifications, QStringList({"connected=1"}));
}

TEST_F(DeviceExchange, DeviceWithoutTheSensorsIdsGetsSixtyFive) {
  launch();
  // An absent product ID is not the same as a wrong one; both must end in 65.
  SimulatedSensor::Unit noProduct;
  noProduct.productID.reset();
  const int unit = sim->plugIn(noProduct);
  settle();
  EXPECT_EQ(reading().readerror(), 65);
  EXPECT_EQ(vorn->deviceRef(), nullptr);
  EXPECT_FALSE(vorn->connected());
  EXPECT_FALSE(sim->isOpen(unit));
  // A device that shows another product ID, handed over directly (the manager filters it).
  reading().setReaderror(0);
  // The code was set back to 0 just before, so the next 65 comes from this device. Its vendor is
  // right and its product is one off the accepted 1872.
  SimulatedHidDevice other(sim, 99, 3184, 1873, false);
  SensorExchange::Handle_DeviceMatchingCallback(vorn, 0, nullptr, &other);
  EXPECT_EQ(reading().readerror(), 65);
  EXPECT_FALSE(other.isOpen());
  EXPECT_TRUE(notifications.isEmpty());
}

// Only vendor 3184 together with product 1872 passes. A missing ID fails like a wrong one, and a
// null device is answered with false.
TEST_F(DeviceExchange, DeviceIsLegitNeedsBothIds) {
  struct Case {
    std::optional<int32_t> vendor, product;
    bool legit;
  };
  const QList<Case> cases = {{3184, 1872, true},          {3184, 1873, false},
                             {3185, 1872, false},         {std::nullopt, 1872, false},
                             {3184, std::nullopt, false}, {std::nullopt, std::nullopt, false}};
  for (const Case& c : cases) {
    SimulatedHidDevice device(sim, 1, c.vendor, c.product, false);
    EXPECT_EQ(SensorExchange::DeviceIsLegit(&device), c.legit);
  }
  EXPECT_FALSE(SensorExchange::DeviceIsLegit(nullptr));
}

TEST_F(DeviceExchange, SensorHeldElsewhereGetsSixtyFourAndItsRemovalChangesNothing) {
  SimulatedSensor::Unit held;
  held.refuseOpen = true;
  const int unit = sim->plugIn(held);
  launch();
  EXPECT_EQ(reading().readerror(), 64);
  EXPECT_FALSE(vorn->connected());
  EXPECT_NE(vorn->deviceRef(), nullptr);  // kept, but unused while not connected
  // The device pointer is set here, so the code 2 shows that a read goes by the connected flag and
  // not by the pointer. It also replaces the earlier 64.
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 2);
  EXPECT_TRUE(sim->sentReports().isEmpty());
  sim->unplug(unit);
  settle();
  EXPECT_FALSE(vorn->connected());
  EXPECT_TRUE(notifications.isEmpty());
  // A free sensor then connects.
  sim->plugIn();
  settle();
  EXPECT_TRUE(vorn->connected());
}

// The list comparison fixes the order: listeners hear that recording has ended before they hear of
// the disconnection. Paused is neither changed nor announced.
TEST_F(DeviceExchange, RemovalEndsRecordingBeforeDisconnectingAndLeavesPaused) {
  const int unit = sim->plugIn();
  launch();
  vorn->setRecording(true);
  vorn->setPaused(true);
  notifications.clear();
  sim->unplug(unit);
  settle();
  EXPECT_EQ(notifications, QStringList({"recording=0", "connected=0"}));
  EXPECT_TRUE(vorn->paused());
  EXPECT_EQ(vorn->deviceRef(), nullptr);
  // Re-plugged, it connects anew; recording does not resume by itself.
  notifications.clear();
  sim->plugIn();
  settle();
  EXPECT_EQ(notifications, QStringList({"connected=1"}));
  EXPECT_FALSE(vorn->recording());
}

TEST_F(DeviceExchange, GoodReadingSendsBothRequestsAndFillsTheReading) {
  sim->plugIn();
  launch();
  // The raw values are 6500 and 1500 in decimal, which other tests use in that form.
  sim->setRawTemperature(0x1964);
  sim->setRawHumidity(0x05DC);
  QElapsedTimer clock;
  clock.start();
  const QDateTime before = QDateTime::currentDateTime();
  exchange.ReadVORNAsynch();
  // Two requests at one slice each make 2 × 5 ms = 10 ms; one millisecond is let off because the
  // clock counts whole ones.
  EXPECT_GE(clock.elapsed(), qint64(2 * kSlice * 1000) - 1);  // each answer costs a slice
  // Temperature is asked for first, then humidity. The explicit length 3 is needed because the
  // bytes contain zeros, which would otherwise end the string.
  EXPECT_EQ(sentBytes(),
            QList<QByteArray>({QByteArray("\x00\x00\x00", 3), QByteArray("\x00\x01\x00", 3)}));
  EXPECT_EQ(reading().readerror(), 0);
  EXPECT_EQ(vorn->waitingOn(), 0);
  // Values are compared as text with a fixed number of significant digits, so the last bits of the
  // floating-point result don't matter.
  EXPECT_EQ(QString::number(reading().currTempC(), 'g', 6), "23.8889");
  EXPECT_EQ(QString::number(reading().currRH(), 'g', 8), "50.305557");
  EXPECT_EQ(QString::number(reading().currDPC(), 'g', 7), "12.93136");
  EXPECT_GE(reading().currDate(), before);
}

TEST_F(DeviceExchange, OutOfRangeReadingEndsWithSix) {
  sim->plugIn();
  launch();
  // The largest value two bytes can hold. The exchange ends normally, with nothing awaited, but
  // the reading is marked with 6.
  sim->setRawTemperature(65535);
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 6);
  EXPECT_EQ(vorn->waitingOn(), 0);
}

TEST_F(DeviceExchange, NoSensorMeansCodeTwoAndNothingSent) {
  launch();
  reading().setReaderror(0);
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 2);
  // Cleared again so that the next 2 can only come from the reset and not from the read before it.
  reading().setReaderror(0);
  exchange.ResetVORNAsynch();
  EXPECT_EQ(reading().readerror(), 2);
  EXPECT_TRUE(sim->sentReports().isEmpty());
}

TEST_F(DeviceExchange, ReportsWhileNothingOrAResetIsAwaited) {
  const int unit = sim->plugIn();
  launch();
  goodReading(6500, 1500);
  const VORNData before = reading();
  // Cleared by hand, so a true value later must come from a report that was accepted.
  vorn->setGotData(false);
  sim->sendInputReport(unit, QByteArray("\x00\x00", 2));
  settle();
  EXPECT_EQ(reading().currTempC(), before.currTempC());
  EXPECT_EQ(reading().currDate(), before.currDate());
  EXPECT_FALSE(vorn->gotData());
  // Puts the device in the state of a reset under way without sending one. A report then sets
  // gotData, but its bytes are not converted and the awaited step stays 3.
  vorn->setWaitingOn(3);
  sim->sendInputReport(unit, QByteArray("\x00\x00", 2));
  settle();
  EXPECT_TRUE(vorn->gotData());
  EXPECT_EQ(vorn->waitingOn(), 3);
  EXPECT_EQ(reading().currTempC(), before.currTempC());
  // Any report answers an awaited temperature, whatever its length.
  vorn->setWaitingOn(1);
  // The high byte comes first: 0x19 0x64 is 0x1964 = 6500, giving 23.8889 °C, and the third byte
  // is ignored. The report handler itself moves the awaited step from 1 to 2.
  sim->sendInputReport(unit, QByteArray("\x19\x64\x00", 3));
  settle();
  EXPECT_EQ(vorn->waitingOn(), 2);
  EXPECT_EQ(QString::number(reading().currTempC(), 'g', 6), "23.8889");
}

TEST_F(DeviceExchange, UnansweredTemperatureEndsWithThreeAfterTheFullWait) {
  sim->plugIn();
  launch();
  goodReading(7000, 1400);
  const VORNData before = reading();
  sim->setAnswering(false);
  QElapsedTimer clock;
  clock.start();
  exchange.ReadVORNAsynch();
  EXPECT_GE(clock.elapsed(), qint64(100 * kSlice * 1000) - 1);
  EXPECT_EQ(reading().readerror(), 3);
  // A timeout leaves the awaited step where it was, unlike a refused read request, which sets it
  // back to 0.
  EXPECT_EQ(vorn->waitingOn(), 1);
  EXPECT_EQ(reading().currTempC(), before.currTempC());
  EXPECT_EQ(reading().currRH(), before.currRH());
  EXPECT_EQ(reading().currDate(), before.currDate());
  // Two requests from the good reading plus the one unanswered temperature request.
  EXPECT_EQ(sim->sentReports().size(), 3);  // the humidity request was never sent
}

TEST_F(DeviceExchange, UnansweredHumidityKeepsTheNewTemperatureWithThePreviousHumidity) {
  sim->plugIn();
  launch();
  goodReading(7000, 1400);
  const VORNData before = reading();
  sim->setRawTemperature(6500);
  // The sensor falls silent once the temperature answer has come.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (vorn->waitingOn() == 2) sim->setAnswering(false);
  });
  // With interval 0 the timer fires on each pass of the event loop, so it can see step 2 while the
  // read is still waiting and silence the sensor before the humidity answer.
  watch.start(0);
  QElapsedTimer clock;
  clock.start();
  exchange.ReadVORNAsynch();
  // One slice for the answered temperature and 100 for the missing humidity: 101 × 5 ms = 505 ms.
  EXPECT_GE(clock.elapsed(), qint64(101 * kSlice * 1000) - 1);
  EXPECT_EQ(reading().readerror(), 3);
  EXPECT_EQ(vorn->waitingOn(), 2);
  EXPECT_EQ(QString::number(reading().currTempC(), 'g', 6), "23.8889");
  EXPECT_GT(reading().currDate(), before.currDate());
  EXPECT_EQ(reading().currRH(), before.currRH());
  EXPECT_EQ(reading().currDPC(), before.currDPC());
  EXPECT_EQ(reading().currDPF(), before.currDPF());
}

TEST_F(DeviceExchange, LateAnswerToAnAbandonedRequestChangesNoValue) {
  const int unit = sim->plugIn();
  launch();
  goodReading(7000, 1400);
  const VORNData before = reading();
  sim->setAnswering(false);
  exchange.ReadVORNAsynch();
  ASSERT_EQ(reading().readerror(), 3);
  // The reset that follows a failed reading awaits its own answer; the late temperature answer
  // arriving meanwhile ends that wait but is not converted.
  QTimer::singleShot(10, [&] { sim->sendInputReport(unit, QByteArray("\x19\x64", 2)); });
  // The sensor is still silent, so the late report is the only one to arrive. The awaited step is
  // 3 by then, so the report ends the wait with code 0 but leaves the temperature alone.
  exchange.ResetVORNAsynch();
  EXPECT_EQ(reading().readerror(), 0);
  EXPECT_EQ(vorn->waitingOn(), 3);
  // Once the reading timer has stopped nothing is awaited, and a late humidity answer is dropped.
  vorn->setWaitingOn(0);
  vorn->setGotData(false);
  sim->sendInputReport(unit, QByteArray("\x05\xDC", 2));
  settle();
  EXPECT_FALSE(vorn->gotData());
  EXPECT_EQ(reading().currTempC(), before.currTempC());
  EXPECT_EQ(reading().currRH(), before.currRH());
  EXPECT_EQ(reading().currDate(), before.currDate());
}

// A refused request gives code 5 at once and clears the awaited step. What changes besides depends
// on how far the read had come.
TEST_F(DeviceExchange, RefusedRequests) {
  sim->plugIn();
  launch();
  goodReading(7000, 1400);
  const VORNData before = reading();

  // Humidity refused: the new temperature and date with the previous humidity and dew point.
  sim->setRawTemperature(6500);
  sim->setRequestRefused(0x01, true);
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 5);
  EXPECT_EQ(vorn->waitingOn(), 0);
  EXPECT_EQ(QString::number(reading().currTempC(), 'g', 6), "23.8889");
  EXPECT_GT(reading().currDate(), before.currDate());
  EXPECT_EQ(reading().currRH(), before.currRH());
  EXPECT_EQ(reading().currDPC(), before.currDPC());

  // Temperature refused: nothing but the code changes.
  const VORNData afterHumidity = reading();
  // Humidity is still refused as well; the unchanged date shows that the read stopped at the
  // temperature.
  sim->setRequestRefused(0x00, true);
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 5);
  EXPECT_EQ(vorn->waitingOn(), 0);
  EXPECT_EQ(reading().currDate(), afterHumidity.currDate());
}

TEST_F(DeviceExchange, ResetExchange) {
  sim->plugIn();
  launch();
  goodReading(6500, 1500);
  const VORNData before = reading();
  // Drops the two requests of the good reading, so that the list holds the reset alone.
  sim->clearSentReports();
  exchange.ResetVORNAsynch();
  EXPECT_EQ(sentBytes(), QList<QByteArray>({QByteArray("\x01\x03\x00", 3)}));
  EXPECT_EQ(reading().readerror(), 0);
  // The awaited step stays 3 after a reset whether it is answered, refused or times out, as the
  // checks below show.
  EXPECT_EQ(vorn->waitingOn(), 3);
  EXPECT_EQ(reading().currTempC(), before.currTempC());
  EXPECT_EQ(reading().currDate(), before.currDate());

  sim->setRequestRefused(0x03, true);
  exchange.ResetVORNAsynch();
  EXPECT_EQ(reading().readerror(), 5);
  EXPECT_EQ(vorn->waitingOn(), 3);

  // With the refusal lifted the request goes out again, so only the missing answer can cause the
  // 3.
  sim->setRequestRefused(0x03, false);
  sim->setAnswering(false);
  exchange.ResetVORNAsynch();
  EXPECT_EQ(reading().readerror(), 3);
  EXPECT_EQ(vorn->waitingOn(), 3);
}

TEST_F(DeviceExchange, RemovalDuringTheWait) {
  const int unit = sim->plugIn();
  launch();
  // A slice of 200 ms leaves room for the answer, the 1 ms timer and the removal to fall into the
  // same slice.
  exchange.setWaitSlice(0.2);
  sim->setAnswerDelay(5);
  // Removed after the temperature answer, in the same slice: the humidity request is not sent.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (vorn->waitingOn() != 2) return;
    // Stopped before unplugging, so that the removal happens only once.
    watch.stop();
    sim->unplug(unit);
  });
  watch.start(1);
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 2);
  EXPECT_FALSE(vorn->connected());
  EXPECT_EQ(sentBytes(), QList<QByteArray>({QByteArray("\x00\x00\x00", 3)}));
  // Recording was never on, yet its end is announced: removal sets it to false regardless, and the
  // setter notifies even without a change.
  EXPECT_EQ(notifications, QStringList({"connected=1", "recording=0", "connected=0"}));

  // Removed before the answer came: the wait runs out.
  const int again = sim->plugIn();
  settle();
  ASSERT_TRUE(vorn->connected());
  // The removal at 10 ms comes before the delayed answer. The wait does not end early when the
  // sensor goes, so the code is 3 and not 2.
  exchange.setWaitSlice(kSlice);
  sim->setAnswerDelay(100);
  QTimer::singleShot(10, [&] { sim->unplug(again); });
  exchange.ReadVORNAsynch();
  EXPECT_EQ(reading().readerror(), 3);
  EXPECT_FALSE(vorn->connected());
}

}  // namespace
