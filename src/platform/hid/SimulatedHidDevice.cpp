/*
 * Plays one HID device without hardware. Opening and sending return 0 or an errno value, depending
 * on the presence, open and refusal flags. Accepted output reports go straight to the bus object,
 * while input reports come back later through a timer.
 */
#include "platform/hid/SimulatedHidDevice.h"

#include <QTimer>

#include <cerrno>

#include "platform/hid/SimulatedSensor.h"

SimulatedHidDevice::SimulatedHidDevice(SimulatedSensor* bus, int number,
                                       std::optional<int32_t> vendorID,
                                       std::optional<int32_t> productID, bool refuseOpen)
    : HidDevice(vendorID, productID), m_bus(bus), m_number(number), m_refuseOpen(refuseOpen) {}

SimulatedHidDevice::~SimulatedHidDevice() = default;

QString SimulatedHidDevice::location() const {
  return QStringLiteral("simulated:%1").arg(m_number);
}

int SimulatedHidDevice::open(bool exclusive) {
  if (!m_present) return ENODEV;
  // Repeated non-exclusive opens succeed but are not counted, so a single close() ends them all.
  if (m_refuseOpen || (m_open && exclusive)) return EBUSY;
  m_open = true;
  return 0;
}

int SimulatedHidDevice::setReport(HidReportType type, uint8_t reportID, const uint8_t* bytes,
                                  qsizetype length) {
  // A negative length would make QByteArray read up to a NUL byte.
  if (type != HidReportType::Output || length < 0 || (length > 0 && !bytes)) return EINVAL;
  if (!m_open || !m_present || !m_bus) return ENODEV;
  return m_bus->receive(m_number, reportID,
                        QByteArray(reinterpret_cast<const char*>(bytes), length));
}

void SimulatedHidDevice::answer(const QByteArray& report, int delayMs, std::function<void()> sent) {
  // With this as context, deleting the device cancels the shot; the presence check inside covers
  // one unplugged but not yet deleted.
  QTimer::singleShot(delayMs, this, [this, report, sent = std::move(sent)] {
    if (!m_present) return;
    deliverInputReport(report);
    // Last: what it runs may unplug this device, which deletes it.
    if (sent) sent();
  });
}
