/*
 * Finds hidraw nodes through libudev and reports those that come and go. start() sets up the
 * monitor, then enumerates the nodes present; later events reach readMonitor() through a socket
 * notifier and go on to nodeAdded() or nodeRemoved(). Both paths build devices with makeDevice()
 * and record them by system path in one table, which is how a node seen twice is recognised. The
 * table does not own the devices: ownership goes to the caller of start() or to the arrival
 * handler.
 */
#include "platform/hid/HidrawBackend.h"

#include <QDebug>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/hid/HidrawDevice.h"

namespace {

// The IDs as the kernel reports them for an open node; needs read access to it.
std::optional<std::pair<int32_t, int32_t>> rawInfoIds(const char* node) {
  const int fd = ::open(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  hidraw_devinfo info{};
  const int status = ::ioctl(fd, HIDIOCGRAWINFO, &info);
  ::close(fd);
  if (status < 0) return std::nullopt;
  // The kernel structure holds signed 16-bit IDs, so they pass through uint16_t first: 0x8000 is
  // stored as -32768 and comes out as 32768.
  return std::make_pair(int32_t(uint16_t(info.vendor)), int32_t(uint16_t(info.product)));
}

}  // namespace

HidrawBackend::HidrawBackend(QObject* parent) : HidBackend(parent) {}

// The notifier watches the monitor's descriptor, so it goes before the monitor, and the monitor
// before its udev context.
HidrawBackend::~HidrawBackend() {
  m_notifier.reset();
  if (m_monitor) udev_monitor_unref(m_monitor);
  if (m_udev) udev_unref(m_udev);
}

std::optional<std::pair<int32_t, int32_t>> HidrawBackend::parseHidId(const QString& hidId) {
  // The kernel writes "%04X:%08X:%08X". Anything else (signs, spaces, "0x", extra fields) is not
  // of its making, and the node's own ioctl is asked instead.
  const QStringList parts = hidId.split(QLatin1Char(':'));
  if (parts.size() != 3) return std::nullopt;
  const auto isHex = [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
  };
  for (const QString& part : parts) {
    // At most eight hex digits fit in 32 bits, so the conversions below cannot overflow.
    if (part.isEmpty() || part.size() > 8 || !std::all_of(part.cbegin(), part.cend(), isHex))
      return std::nullopt;
  }
  const uint vendor = parts[1].toUInt(nullptr, 16);
  const uint product = parts[2].toUInt(nullptr, 16);
  // Eight digits can still exceed a 16-bit ID: "0003:00001234:0000ABCD" gives 4660 and 43981, but
  // a vendor of "00010000" is 65536 and is refused.
  if (vendor > 0xFFFF || product > 0xFFFF) return std::nullopt;
  return std::make_pair(int32_t(vendor), int32_t(product));
}

std::vector<std::unique_ptr<HidDevice>> HidrawBackend::start(ArrivalHandler arrived,
                                                             RemovalHandler removed) {
  std::vector<std::unique_ptr<HidDevice>> present;
  m_arrived = std::move(arrived);
  m_removed = std::move(removed);
  m_udev = udev_new();
  if (!m_udev) return present;

  // The monitor starts before the enumeration so that no arrival falls between the two.
  if (!openMonitor()) {
    // Read at once, before the logging calls can change it. openMonitor() clears errno first, so 0
    // means no reason was given and the message leaves it out.
    const int error = errno;
    qWarning().noquote() << QStringLiteral(
                                "Cannot watch for sensors being plugged in or out%1: hot-plug is "
                                "off; a sensor plugged in later is found at the next start.")
                                .arg(error ? QStringLiteral(" (%1)").arg(
                                                 QString::fromLocal8Bit(std::strerror(error)))
                                           : QString());
  }

  // Enumeration goes on even without a monitor, so sensors already plugged in are still found.
  udev_enumerate* enumerate = udev_enumerate_new(m_udev);
  if (!enumerate) return present;
  udev_enumerate_add_match_subsystem(enumerate, "hidraw");
  udev_enumerate_scan_devices(enumerate);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
    udev_device* device = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry));
    if (!device) continue;
    const QString syspath = QString::fromLocal8Bit(udev_device_get_syspath(device));
    auto made = m_bySyspath.contains(syspath) ? nullptr : makeDevice(device);
    if (made) {
      // The raw pointer is recorded before ownership moves into the result.
      m_bySyspath.insert(syspath, made.get());
      present.push_back(std::move(made));
    }
    udev_device_unref(device);
  }
  udev_enumerate_unref(enumerate);
  return present;
}

bool HidrawBackend::openMonitor() {
  errno = 0;
  m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
  if (!m_monitor) return false;
  if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(m_monitor) < 0) {
    // Releasing the monitor may change errno, which start() reads for its warning, so it is saved
    // and put back.
    const int error = errno;
    udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    errno = error;
    return false;
  }
  // Events that arrive during the enumeration wait in the socket until the loop runs; nodeAdded()
  // then meets nodes already in the table.
  m_notifier =
      std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &HidrawBackend::readMonitor);
  return true;
}

void HidrawBackend::nodeAdded(const QString& syspath,
                              const std::function<std::unique_ptr<HidrawDevice>()>& make) {
  if (HidrawDevice* known = m_bySyspath.value(syspath)) {
    // A known device that was never opened, or was closed, counts as stale too: it is reported
    // removed and a new one is made for the same path.
    if (known->isOpen() && !known->hasEnded()) return;
    // The entry goes before the handler runs, so the table no longer points to a device the
    // handler may destroy.
    m_bySyspath.remove(syspath);
    m_removed(known);
  }
  auto made = make();
  if (!made) return;
  m_bySyspath.insert(syspath, made.get());
  m_arrived(std::move(made));
}

void HidrawBackend::nodeRemoved(const QString& syspath) {
  // An unknown path yields null, so the removal of a node that was skipped or already dropped
  // reports nothing.
  if (HidrawDevice* gone = m_bySyspath.take(syspath)) m_removed(gone);
}

std::unique_ptr<HidrawDevice> HidrawBackend::makeDevice(udev_device* device) {
  const char* node = udev_device_get_devnode(device);
  if (!node) return nullptr;

  std::optional<std::pair<int32_t, int32_t>> ids;
  // HID_ID is a property of the hid parent, not of the hidraw node itself.
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
  if (const char* hidId = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr) {
    ids = parseHidId(QString::fromLatin1(hidId));
  }
  // Asking the node comes second because it must be opened for reading, which permissions may
  // forbid.
  if (!ids) ids = rawInfoIds(node);
  // Without its IDs a node cannot be told from any other HID device.
  if (!ids) {
    qDebug().noquote() << "hidraw node without readable IDs skipped:" << node;
    return nullptr;
  }
  return std::make_unique<HidrawDevice>(QFile::decodeName(node), ids->first, ids->second);
}

void HidrawBackend::readMonitor() {
  // Drained before anything is handled: a handler may run a nested loop, in which an unread
  // event would make the notifier fire again and be handled out of order.
  std::vector<udev_device*> events;
  while (udev_device* device = udev_monitor_receive_device(m_monitor)) events.push_back(device);
  for (udev_device* device : events) {
    const QString action = QString::fromLatin1(udev_device_get_action(device));
    const QString syspath = QString::fromLocal8Bit(udev_device_get_syspath(device));
    if (action == QLatin1String("add")) {
      // The lambda runs, if at all, inside nodeAdded(), while this event's reference is still
      // held; the unref below comes after it. Actions other than add and remove are ignored.
      nodeAdded(syspath, [this, device] { return makeDevice(device); });
    } else if (action == QLatin1String("remove")) {
      nodeRemoved(syspath);
    }
    udev_device_unref(device);
  }
}
