/*
 * Simulates the bus: it numbers the devices, passes on their ownership, records what they send and
 * builds the answers. Devices plugged in before start() wait here until it returns them; later
 * ones go to the arrival handler. The map by number holds only weak pointers, so a device deleted
 * by its owner reads as null.
 */
#include "platform/hid/SimulatedSensor.h"

#include <cerrno>

#include "platform/hid/SimulatedHidDevice.h"

SimulatedSensor::SimulatedSensor(QObject* parent) : HidBackend(parent) {}

SimulatedSensor::~SimulatedSensor() = default;

std::vector<std::unique_ptr<HidDevice>> SimulatedSensor::start(ArrivalHandler arrived,
                                                               RemovalHandler removed) {
  m_arrived = std::move(arrived);
  m_removed = std::move(removed);
  m_started = true;
  return std::move(m_waiting);
}

int SimulatedSensor::plugIn(const Unit& unit) {
  const int number = m_nextNumber++;
  auto device = std::make_unique<SimulatedHidDevice>(this, number, unit.vendorID, unit.productID,
                                                     unit.refuseOpen);
  // Registered before the handover: the move empties `device`, and an arrival handler that sends
  // at once needs the number to be known.
  m_plugged.insert(number, device.get());
  if (m_started) {
    m_arrived(std::move(device));
  } else {
    m_waiting.push_back(std::move(device));
  }
  return number;
}

int SimulatedSensor::plugIn() { return plugIn(Unit()); }

void SimulatedSensor::unplug(int number) {
  // An unknown or already unplugged number gives null, so unplugging twice does nothing.
  QPointer<SimulatedHidDevice> device = m_plugged.take(number);
  if (!device) return;
  // Comes before the removal handler, so answers still on their timers are dropped even if the
  // owner keeps the object.
  device->unplug();
  if (!m_started) {
    // Not handed out yet, so erasing it here deletes it and no handler hears of it.
    std::erase_if(m_waiting, [&](const auto& owned) { return owned.get() == device.data(); });
    return;
  }
  m_removed(device);
}

bool SimulatedSensor::isOpen(int number) const {
  const auto device = m_plugged.value(number);
  return device && device->isOpen();
}

void SimulatedSensor::setRequestRefused(uint8_t command, bool refused) {
  if (refused) {
    m_refused.insert(command);
  } else {
    m_refused.remove(command);
  }
}

void SimulatedSensor::sendInputReport(int number, const QByteArray& report) {
  if (const auto device = m_plugged.value(number)) device->answer(report, 0);
}

int SimulatedSensor::receive(int number, uint8_t reportID, const QByteArray& bytes) {
  const uint8_t command = bytes.isEmpty() ? 0 : uint8_t(bytes[0]);
  if (m_refused.contains(command)) return EIO;
  m_sent.append({number, reportID, bytes});
  emit reportReceived(number, bytes);
  if (m_answering) {
    // Looked up only after the signal, as a slot may have unplugged the device.
    if (const auto device = m_plugged.value(number)) {
      device->answer(answerFor(bytes), m_answerDelayMs, [self = QPointer(this), number, bytes] {
        if (self) emit self->reportAnswered(number, bytes);
      });
    }
  }
  return 0;
}

QByteArray SimulatedSensor::answerFor(const QByteArray& request) const {
  const uint8_t command = request.isEmpty() ? 0 : uint8_t(request[0]);
  uint16_t raw = 0;
  if (command == VornProtocol::kCommandTemperature) raw = m_rawTemperature;
  if (command == VornProtocol::kCommandHumidity) raw = m_rawHumidity;
  QByteArray report(VornProtocol::kReportLength, '\0');
  // Most significant byte first: 6500 is 0x1964, sent as 0x19, 0x64.
  report[0] = char(raw >> 8);
  report[1] = char(raw & 0xFF);
  return report;
}
