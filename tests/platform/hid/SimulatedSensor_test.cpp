/*
 * Drives a HidManager over a simulated bus and checks what its callbacks see when sensors are
 * plugged in, asked for readings and unplugged. The fixture's static callbacks get the fixture
 * back through their context pointer and append to its records, which the tests compare after
 * spinning the event loop. A test first opens the manager, then waits for the match, and only then
 * opens the device and registers for input reports. Several tests also begin a modal session,
 * during which callbacks are held, and end it to see them delivered in order.
 */
#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/hid/HidManager.h"
#include "platform/hid/SimulatedSensor.h"
#include "platform/loop/RunLoop.h"

namespace {

struct Event {
  // The pointer turns null once the device is destroyed, while the product ID is a copy taken
  // inside the callback. A test can therefore still check the ID of a device that is gone.
  QString kind;
  QPointer<HidDevice> device;
  QVariant productID;
};

// A manager on a simulated bus that records what its callbacks see.
class SimulatedBus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plain pointer has to be taken before the move, since the manager owns the sensor from
    // then on. It stays usable for as long as the manager lives.
    auto backend = std::make_unique<SimulatedSensor>();
    sim = backend.get();
    manager = std::make_unique<HidManager>(std::move(backend));
    manager->setDeviceMatching({{"VendorID", 3184}, {"ProductID", 1872}});
    manager->registerDeviceMatchingCallback(&matched, this);
    manager->registerDeviceRemovalCallback(&removed, this);
  }
  // The run loop is shared by the whole process, so events still held here would leak into the
  // next test.
  void TearDown() override { EXPECT_EQ(RunLoop::main().heldEventCount(), 0); }

  static void matched(void* context, int, HidManager*, HidDevice* device) {
    static_cast<SimulatedBus*>(context)->events.push_back(
        {"match", device, device->getProperty("ProductID")});
    static_cast<SimulatedBus*>(context)->order << "match";
  }
  static void removed(void* context, int, HidManager*, HidDevice* device) {
    static_cast<SimulatedBus*>(context)->events.push_back(
        {"remove", device, device->getProperty("ProductID")});
    static_cast<SimulatedBus*>(context)->order << "remove";
  }
  static void input(void* context, int, HidDevice*, HidReportType, uint32_t, uint8_t* report,
                    qsizetype length) {
    auto* self = static_cast<SimulatedBus*>(context);
    // The bytes are copied because the next report overwrites the same storage.
    self->reports.append(QByteArray(reinterpret_cast<const char*>(report), length));
    self->order << "input";
  }
  void spin(int ms = 20) { QTest::qWait(ms); }

  SimulatedSensor* sim = nullptr;
  std::unique_ptr<HidManager> manager;
  std::vector<Event> events;
  QList<QByteArray> reports;
  QStringList order;  // every callback, in the order they ran
  uint8_t storage[8] = {};
};

TEST_F(SimulatedBus, DevicesPresentAtOpenAreMatchedAfterOpenReturns) {
  sim->plugIn();
  SimulatedSensor::Unit wrongVendor;
  // 0x1234 is 4660, not the 3184 that the manager matches, so this unit must give no event. The
  // three units plugged in yield two events.
  wrongVendor.vendorID = 0x1234;
  sim->plugIn(wrongVendor);
  SimulatedSensor::Unit noProduct;
  noProduct.productID.reset();
  sim->plugIn(noProduct);
  EXPECT_EQ(manager->open(), 0);
  EXPECT_TRUE(events.empty());
  spin();
  // A device showing another ID is not reported; one lacking an ID is, for its callback to judge.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].productID, QVariant(1872));
  EXPECT_FALSE(events[1].productID.isValid());
}

TEST_F(SimulatedBus, RemovalReportsTheDeviceWithItsIdsThenDropsIt) {
  manager->open();
  const int unit = sim->plugIn();
  spin();
  ASSERT_EQ(events.size(), 1u);
  QPointer<HidDevice> device = events[0].device;
  EXPECT_EQ(device->open(true), 0);
  EXPECT_NE(device->open(true), 0);  // exclusive
  sim->unplug(unit);
  spin();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, "remove");
  EXPECT_EQ(events[1].productID, QVariant(1872));
  EXPECT_TRUE(device.isNull());
  // Plugged in again it is a new device.
  sim->plugIn();
  spin();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].kind, "match");
}

TEST_F(SimulatedBus, AnswersArriveThroughTheLoopAfterTheDelay) {
  manager->open();
  sim->plugIn();
  sim->setRawTemperature(0x1964);
  sim->setRawHumidity(0x05DC);
  sim->setAnswerDelay(30);
  spin();
  HidDevice* device = events.at(0).device;
  ASSERT_EQ(device->open(true), 0);
  device->registerInputReportCallback(storage, 8, &input, this);
  const uint8_t getTemp[2] = {0x00, 0x00};
  EXPECT_EQ(device->setReport(HidReportType::Output, 0, getTemp, 2), 0);
  EXPECT_TRUE(reports.isEmpty());  // never inside the send
  // At 10 ms the answer, delayed by 30 ms, is not yet due. The further 60 ms bring the wait to at
  // least 70 ms, well past it.
  spin(10);
  EXPECT_TRUE(reports.isEmpty());
  spin(60);
  ASSERT_EQ(reports.size(), 1);
  // The raw value 0x1964 travels high byte first, as 0x19 and then 0x64.
  EXPECT_EQ(uint8_t(reports[0][0]), 0x19);
  EXPECT_EQ(uint8_t(reports[0][1]), 0x64);
  EXPECT_EQ(storage[0], 0x19);

  const uint8_t getRH[2] = {0x01, 0x00};
  sim->setRequestRefused(0x01, true);
  EXPECT_NE(device->setReport(HidReportType::Output, 0, getRH, 2), 0);
  sim->setRequestRefused(0x01, false);
  // A negative length is turned down with EINVAL and, like the refused request, is not among the
  // sent reports counted below.
  EXPECT_EQ(device->setReport(HidReportType::Output, 0, getRH, -1), EINVAL);
  sim->setAnswering(false);
  // A sensor that does not answer still accepts the request, so the send succeeds and the report
  // count stays at 1.
  EXPECT_EQ(device->setReport(HidReportType::Output, 0, getRH, 2), 0);
  spin(60);
  EXPECT_EQ(reports.size(), 1);
  ASSERT_EQ(sim->sentReports().size(), 2);  // the refused one never reached the sensor
  EXPECT_EQ(sim->sentReports()[1].bytes, QByteArray("\x01\x00", 2));
}

// How vorn-sim unplugs the sensor in the middle of a reading, yet after a given answer.
TEST_F(SimulatedBus, ADeviceUnpluggedAsItAnswersIsRemovedAfterTheAnswer) {
  manager->open();
  const uint8_t getTemp[2] = {0x00, 0x00};
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "held by a modal session" : "delivered at once");
    order.clear();
    const int unit = sim->plugIn();
    spin();
    ASSERT_EQ(order, QStringList{"match"});
    // Only the order list is cleared between the two passes, so the device of this pass is the
    // last event, not the first.
    HidDevice* device = events.back().device;
    ASSERT_EQ(device->open(true), 0);
    device->registerInputReportCallback(storage, 8, &input, this);
    QStringList answered;
    const auto connection = QObject::connect(
        sim, &SimulatedSensor::reportAnswered, sim, [&, unit](int number, const QByteArray& bytes) {
          answered << QStringLiteral("%1:%2").arg(number).arg(QString::fromLatin1(bytes.toHex()));
          sim->unplug(unit);
        });
    if (modal) RunLoop::main().beginModal();
    EXPECT_EQ(device->setReport(HidReportType::Output, 0, getTemp, 2), 0);
    spin();
    // No raw temperature is set in this test, so the answer is two zero bytes.
    EXPECT_EQ(answered, QStringList{QStringLiteral("%1:0000").arg(unit)});
    if (modal) {
      // The sensor has already answered and been unplugged by now, yet neither callback has run:
      // both wait for the modal session to end.
      EXPECT_EQ(order, QStringList{"match"});
      RunLoop::main().endModal();
      spin();
    }
    EXPECT_EQ(order, (QStringList{"match", "input", "remove"}));
    // The handler refers to this pass's list of answers, which ends with the pass. Left connected,
    // it would run again in the next pass with a dangling reference.
    QObject::disconnect(connection);
  }
}

TEST_F(SimulatedBus, RefusedOpenAndClosedDevice) {
  SimulatedSensor::Unit held;
  held.refuseOpen = true;
  sim->plugIn(held);
  manager->open();
  spin();
  HidDevice* device = events.at(0).device;
  EXPECT_NE(device->open(true), 0);
  const uint8_t getTemp[2] = {0x00, 0x00};
  // A device that could not be opened takes no reports either.
  EXPECT_NE(device->setReport(HidReportType::Output, 0, getTemp, 2), 0);
}

TEST_F(SimulatedBus, CallbacksAreHeldWhileModalAndDeliveredInOrderAfterwards) {
  manager->open();
  spin();
  RunLoop::main().beginModal();
  const int unit = sim->plugIn();
  // Plugged in and unplugged within the same modal session, the device must still produce both
  // events.
  sim->unplug(unit);
  spin();
  EXPECT_TRUE(events.empty());
  RunLoop::main().endModal();
  spin();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "match");
  EXPECT_EQ(events[1].kind, "remove");
  EXPECT_EQ(events[1].productID, QVariant(1872));  // kept alive until its removal was told
}

TEST_F(SimulatedBus, ReportsHeldWhileModalEachLandInTheStorageBeforeTheirCallback) {
  manager->open();
  const int unit = sim->plugIn();
  spin();
  HidDevice* device = events.at(0).device;
  ASSERT_EQ(device->open(true), 0);
  device->registerInputReportCallback(storage, 8, &input, this);
  RunLoop::main().beginModal();
  // Both reports share one 8-byte storage. Were they copied there on arrival, the second would
  // overwrite the first, and the first callback would read 03 04 instead of 01 02.
  sim->sendInputReport(unit, QByteArray("\x01\x02", 2));
  sim->sendInputReport(unit, QByteArray("\x03\x04\x05", 3));
  spin();
  EXPECT_TRUE(reports.isEmpty());
  RunLoop::main().endModal();
  spin();
  ASSERT_EQ(reports.size(), 2);
  EXPECT_EQ(reports[0], QByteArray("\x01\x02", 2));
  EXPECT_EQ(reports[1], QByteArray("\x03\x04\x05", 3));
}

}  // namespace
