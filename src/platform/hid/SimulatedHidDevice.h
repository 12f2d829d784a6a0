#pragma once

#include <QPointer>

#include <functional>

#include "platform/hid/HidDevice.h"

class SimulatedSensor;

// One device on the simulated bus; it asks the SimulatedSensor how to behave.
class SimulatedHidDevice : public HidDevice {
  Q_OBJECT

 public:
  SimulatedHidDevice(SimulatedSensor* bus, int number, std::optional<int32_t> vendorID,
                     std::optional<int32_t> productID, bool refuseOpen);
  ~SimulatedHidDevice() override;

  int number() const { return m_number; }
  QString location() const override;
  int open(bool exclusive) override;
  void close() override { m_open = false; }
  bool isOpen() const override { return m_open; }
  int setReport(HidReportType type, uint8_t reportID, const uint8_t* bytes,
                qsizetype length) override;
  // Sends an input report after `delayMs`, through the main loop, unless unplugged meanwhile;
  // `sent` runs once it is on its way.
  void answer(const QByteArray& report, int delayMs, std::function<void()> sent = {});
  // Unplugged: nothing is delivered any more.
  void unplug() { m_present = false; }

 private:
  QPointer<SimulatedSensor> m_bus;
  int m_number;
  bool m_refuseOpen;
  bool m_open = false;
  bool m_present = true;
};
