#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

#include "platform/hid/HidrawBackend.h"
#include "platform/hid/HidrawDevice.h"

namespace {

// CPU time this thread has used, in milliseconds.
qint64 cpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  const auto ms = [](const timeval& t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Waits `ms` on the event loop and answers whether the loop stayed mostly idle: a descriptor whose
// watch kept firing would use about the whole time.
bool idleWhileWaiting(int ms) {
  const qint64 before = cpuMs();
  QTest::qWait(ms);
  return cpuMs() - before < ms / 2;
}

// One end of a SOCK_SEQPACKET pair stands in for the hidraw node: one report per read().
class HidrawNode : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    peer = fds[1];
    ASSERT_EQ(device.openDescriptor(fds[0], true), 0);
    device.registerInputReportCallback(storage, 8, &input, this);
  }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
  }

  static void input(void* context, int, HidDevice*, HidReportType type, uint32_t, uint8_t* report,
                    qsizetype length) {
    auto* self = static_cast<HidrawNode*>(context);
    EXPECT_EQ(type, HidReportType::Input);
    EXPECT_EQ(report, self->storage);
    self->reports.append(QByteArray(reinterpret_cast<const char*>(report), length));
    if (self->onReport) self->onReport();
  }
  QByteArray readPeer() {
    char buffer[64];
    const ssize_t n = ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
  }
  void writePeer(const QByteArray& report) {
    ASSERT_EQ(::send(peer, report.constData(), size_t(report.size()), 0), report.size());
  }

  HidrawDevice device{"/dev/hidraw-test", 0x0C70, 0x0750};
  int peer = -1;
  uint8_t storage[8] = {};
  QList<QByteArray> reports;
  std::function<void()> onReport;
};

TEST_F(HidrawNode, OutputReportIsTheReportIdFollowedByTheBytes) {
  struct Case {
    uint8_t reportID;
    QByteArray bytes;
    QByteArray written;
  };
  const QList<Case> cases = {
      {0, QByteArray("\x00\x00", 2), QByteArray("\x00\x00\x00", 3)},  // temperature
      {0, QByteArray("\x01\x00", 2), QByteArray("\x00\x01\x00", 3)},  // humidity
      {1, QByteArray("\x03\x00", 2), QByteArray("\x01\x03\x00", 3)},  // reset
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        device.setReport(HidReportType::Output, c.reportID,
                         reinterpret_cast<const uint8_t*>(c.bytes.constData()), c.bytes.size()),
        0);
    EXPECT_EQ(readPeer(), c.written);
  }
  const uint8_t bytes[2] = {0, 0};
  EXPECT_EQ(device.setReport(HidReportType::Feature, 0, bytes, 2), EINVAL);
  EXPECT_EQ(device.setReport(HidReportType::Output, 0, bytes, -1), EINVAL);
  EXPECT_EQ(device.setReport(HidReportType::Output, 0, nullptr, 2), EINVAL);
  EXPECT_TRUE(readPeer().isEmpty());
}

TEST_F(HidrawNode, InputReportsLandInTheStorageInOrder) {
  writePeer(QByteArray("\x19\x64", 2));
  // Longer than the storage: the rest is cut off.
  writePeer(QByteArray("\x05\xDC\x01\x02\x03\x04\x05\x06\x07\x08", 10));
  QTRY_COMPARE(reports.size(), 2);
  EXPECT_EQ(reports[0], QByteArray("\x19\x64", 2));
  EXPECT_EQ(reports[1], QByteArray("\x05\xDC\x01\x02\x03\x04\x05\x06", 8));
  EXPECT_EQ(storage[0], 0x05);
  EXPECT_EQ(storage[1], 0xDC);
}

TEST_F(HidrawNode, NodeGoneAndClosedDevice) {
  writePeer(QByteArray("\x19\x64", 2));
  ::close(peer);
  peer = -1;
  // The report read before the end still arrives; the end disables the watch instead of spinning.
  EXPECT_TRUE(idleWhileWaiting(300));
  EXPECT_EQ(reports, QList<QByteArray>({QByteArray("\x19\x64", 2)}));
  const uint8_t bytes[2] = {0, 0};
  EXPECT_NE(device.setReport(HidReportType::Output, 0, bytes, 2), 0);
  device.close();
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.setReport(HidReportType::Output, 0, bytes, 2), ENODEV);
}

TEST(Hidraw, ReadErrorOnTheNodeStopsItsWatch) {
  // A directory is always readable and every read() fails, as a node whose device has gone.
  QTemporaryDir dir;
  const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  HidrawDevice device("/dev/hidraw-test", 0x0C70, 0x0750);
  ASSERT_EQ(device.openDescriptor(fd, false), 0);
  EXPECT_TRUE(idleWhileWaiting(300));
  EXPECT_TRUE(device.isOpen());  // closing stays the removal's job
  device.close();
}

TEST(Hidraw, ExclusiveOpenRefusesASecondOpenOfTheNode) {
  QTemporaryDir dir;
  const QString node = dir.filePath("hidraw0");
  QFile file(node);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  HidrawDevice first(node, 0x0C70, 0x0750);
  HidrawDevice second(node, 0x0C70, 0x0750);
  ASSERT_EQ(first.open(true), 0);
  QString logged;
  auto previous = qInstallMessageHandler(nullptr);
  static QString* sink = nullptr;
  sink = &logged;
  qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { *sink += m; });
  EXPECT_EQ(second.open(true), EWOULDBLOCK);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(logged.contains(node)) << logged.toStdString();
  EXPECT_TRUE(logged.contains("busy")) << logged.toStdString();
  EXPECT_FALSE(second.isOpen());
  first.close();
  EXPECT_EQ(second.open(true), 0);
}

TEST(Hidraw, MissingNodeIsRefusedWithItsReason) {
  HidrawDevice device("/nonexistent/hidraw9", 0x0C70, 0x0750);
  EXPECT_EQ(device.open(true), ENOENT);
  EXPECT_FALSE(device.isOpen());
}

TEST(Hidraw, HidIdParsing) {
  struct Case {
    const char* text;
    std::optional<std::pair<int32_t, int32_t>> ids;
  };
  const QList<Case> cases = {
      {"0003:00000C70:00000750", std::make_pair(3184, 1872)},
      {"0005:0000046D:0000B33D", std::make_pair(0x046D, 0xB33D)},
      {"0003:0c70:750", std::make_pair(3184, 1872)},
      {"0003:00000C70", std::nullopt},
      {"0003:00000C70:00000750:0001", std::nullopt},
      {"0003:zz:0750", std::nullopt},
      {"0003:00010000:0750", std::nullopt},
      {"0003:000000000C70:0750", std::nullopt},
      {"0003::0750", std::nullopt},
      {"xx:0C70:0750", std::nullopt},
      {"0003:0x0C70:0750", std::nullopt},
      {"0003:+C70:0750", std::nullopt},
      {"0003: C70:0750", std::nullopt},
      {"0003:0C70:0750\n", std::nullopt},
      {"0003:\u0661\u0662:0750", std::nullopt},  // digits, but not ASCII ones
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(HidrawBackend::parseHidId(c.text), c.ids) << c.text;
}

TEST(Hidraw, StartsWithoutErrorWhereverItRuns) {
  // Machines without udev or hidraw nodes simply have no device; nothing hangs.
  HidrawBackend backend;
  auto present = backend.start([](std::unique_ptr<HidDevice>) {}, [](HidDevice*) {});
  for (const auto& device : present) {
    EXPECT_TRUE(device->getProperty("VendorID").isValid());
    EXPECT_TRUE(device->getProperty("ProductID").isValid());
  }
  // The idle hot-plug monitor costs nothing: no polling.
  EXPECT_TRUE(idleWhileWaiting(300));
}

TEST_F(HidrawNode, AFloodOfReportsLetsTheLoopRunBetweenBatches) {
  const int count = 2 * HidrawDevice::kReportsPerWakeUp + 10;
  for (int i = 0; i < count; ++i) writePeer(QByteArray(1, char(i)));
  // Armed by the first report: it fires once the loop runs again after that report's batch.
  int deliveredBeforeTheLoopRan = -1;
  onReport = [&] {
    onReport = nullptr;
    QTimer::singleShot(0, [&] { deliveredBeforeTheLoopRan = int(reports.size()); });
  };
  QTRY_COMPARE_WITH_TIMEOUT(int(reports.size()), count, 10000);
  EXPECT_GE(deliveredBeforeTheLoopRan, 1);
  EXPECT_LE(deliveredBeforeTheLoopRan, 2 * HidrawDevice::kReportsPerWakeUp);
  for (int i = 0; i < count; ++i) EXPECT_EQ(reports[i], QByteArray(1, char(i))) << i;
  EXPECT_FALSE(device.hasEnded());
}

TEST(Hidraw, KnownNodeAddedAgainIsCheckedAgain) {
  HidrawBackend backend;
  std::vector<std::unique_ptr<HidDevice>> owned;
  QList<HidDevice*> arrived;
  QList<HidDevice*> removed;
  auto present = backend.start(
      [&](std::unique_ptr<HidDevice> device) {
        arrived.append(device.get());
        owned.push_back(std::move(device));
      },
      [&](HidDevice* device) { removed.append(device); });
  const QString syspath = QStringLiteral("/sys/devices/test/hidraw/hidraw7");
  int peer = -1;
  int made = 0;
  // A device on one end of a socketpair; `peer` is the other end, the sensor's side.
  auto make = [&]() -> std::unique_ptr<HidrawDevice> {
    ++made;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
    auto device = std::make_unique<HidrawDevice>("/dev/hidraw7", 0x0C70, 0x0750);
    EXPECT_EQ(device->openDescriptor(fds[0], true), 0);
    peer = fds[1];
    return device;
  };

  backend.nodeAdded(syspath, make);
  ASSERT_EQ(arrived.size(), 1);
  HidDevice* first = arrived[0];
  // A repeated event for a device that still answers changes nothing.
  backend.nodeAdded(syspath, make);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(arrived.size(), 1);
  EXPECT_TRUE(removed.isEmpty());

  // Unplugged without a removal event, then plugged in again.
  ::close(peer);
  backend.nodeAdded(syspath, make);
  EXPECT_EQ(removed, QList<HidDevice*>{first});
  ASSERT_EQ(arrived.size(), 2);

  // A device nobody opened cannot tell: the new event wins.
  HidDevice* second = arrived[1];
  second->close();
  ::close(peer);
  backend.nodeAdded(syspath, [] { return std::unique_ptr<HidrawDevice>(); });
  EXPECT_EQ(removed, (QList<HidDevice*>{first, second}));
  EXPECT_EQ(arrived.size(), 2) << "a node without IDs does not arrive";

  backend.nodeAdded(syspath, make);
  ASSERT_EQ(arrived.size(), 3);
  backend.nodeRemoved(syspath);
  backend.nodeRemoved(syspath);
  EXPECT_EQ(removed, (QList<HidDevice*>{first, second, arrived[2]}));
  ::close(peer);
}

TEST(Hidraw, MonitorThatCannotBeSetUpSaysOnceThatHotPlugIsOff) {
  // GCC names the sanitizers by macros, clang by features.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors too";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
  GTEST_SKIP() << "the sanitizers' own checks need descriptors too";
#endif
#endif
  HidrawBackend backend;
  static QStringList logged;
  logged.clear();
  const auto previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { logged.append(m); });
  // With no descriptor left to take, the monitor's socket cannot be made.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = rlim_t(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  auto present = backend.start([](std::unique_ptr<HidDevice>) {}, [](HidDevice*) {});
  ::setrlimit(RLIMIT_NOFILE, &saved);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(present.empty());
  EXPECT_EQ(logged.filter("hot-plug is off").size(), 1) << logged.join('\n').toStdString();
}

}  // namespace
