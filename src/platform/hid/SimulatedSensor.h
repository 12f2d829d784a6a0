#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/VornProtocol.h"

class SimulatedHidDevice;

// An in-process stand-in for the sensor and its USB bus, for tests and the harness. Devices can
// be plugged in before or after discovery starts; answers arrive through the main loop after the
// answer delay, as a real sensor's do.
class SimulatedSensor : public HidBackend {
  Q_OBJECT

 public:
  // What one plugged-in device shows; an ID left empty is missing.
  struct Unit {
    std::optional<int32_t> vendorID = VornProtocol::kVendorID;
    std::optional<int32_t> productID = VornProtocol::kProductID;
    // Opening fails as for a device held exclusively elsewhere.
    bool refuseOpen = false;
  };
  // One output report as the sensor received it.
  struct SentReport {
    int unit;
    uint8_t reportID;
    QByteArray bytes;
  };

  explicit SimulatedSensor(QObject* parent = nullptr);
  ~SimulatedSensor() override;

  std::vector<std::unique_ptr<HidDevice>> start(ArrivalHandler arrived,
                                                RemovalHandler removed) override;

  // Plugs a device in and answers its number; unplug() and plugging in again is a re-plug.
  int plugIn(const Unit& unit);
  // Plugs in a sensor with the right IDs.
  int plugIn();
  void unplug(int number);
  bool isOpen(int number) const;

  // Raw values the sensor answers to the temperature (0x00) and humidity (0x01) requests.
  void setRawTemperature(uint16_t raw) { m_rawTemperature = raw; }
  void setRawHumidity(uint16_t raw) { m_rawHumidity = raw; }
  void setAnswerDelay(int milliseconds) { m_answerDelayMs = milliseconds; }
  // false: requests are accepted but never answered.
  void setAnswering(bool answering) { m_answering = answering; }
  // Sending a request whose first byte is `command` fails (EIO) while refused.
  void setRequestRefused(uint8_t command, bool refused);
  // An input report the device sends on its own.
  void sendInputReport(int number, const QByteArray& report);

  const QList<SentReport>& sentReports() const { return m_sent; }
  void clearSentReports() { m_sent.clear(); }

 signals:
  // An output report was accepted, before any answer to it.
  void reportReceived(int number, const QByteArray& bytes);
  // The answer to that report has reached the main loop (its callback has run, or waits there
  // behind a modal session): a device unplugged now is removed after the answer.
  void reportAnswered(int number, const QByteArray& bytes);

 private:
  friend class SimulatedHidDevice;
  // Called by a device for each accepted output report; 0 or an errno value.
  int receive(int number, uint8_t reportID, const QByteArray& bytes);
  QByteArray answerFor(const QByteArray& request) const;

  ArrivalHandler m_arrived;
  RemovalHandler m_removed;
  bool m_started = false;
  int m_nextNumber = 1;
  std::vector<std::unique_ptr<HidDevice>> m_waiting;
  QMap<int, QPointer<SimulatedHidDevice>> m_plugged;
  uint16_t m_rawTemperature = 6500;
  uint16_t m_rawHumidity = 1500;
  int m_answerDelayMs = 0;
  bool m_answering = true;
  QSet<uint8_t> m_refused;
  QList<SentReport> m_sent;
};
