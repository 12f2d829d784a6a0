#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

#include "app/VORNData.h"
#include "platform/hid/HidDevice.h"
#include "platform/hid/VornProtocol.h"

class VORNPrefs;

// The state of the one sensor the application serves, shared by the HID callbacks and the
// controller; it also turns the sensor's raw answers into the current reading.
// `connected`, `recording` and `paused` emit valueChanged on every assignment.
class VORNDevice : public QObject {
  Q_OBJECT

 public:
  // Which answer the exchange awaits.
  enum WaitingOn : uint8_t {
    kWaitNone = VornProtocol::kAwaitNone,
    kWaitTemp = VornProtocol::kAwaitTemperature,
    kWaitRH = VornProtocol::kAwaitHumidity,
    kWaitReset = VornProtocol::kAwaitReset
  };

  // The one device object: `deviceRef` the kept sensor (none at launch), `goodOpen` whether it is
  // connected; a new reading, nothing awaited, not recording, `buffer` at the own report storage.
  VORNDevice(HidDevice* deviceRef, bool goodOpen, QObject* parent = nullptr);
  ~VORNDevice() override;

  // Converts a temperature answer (bytes 0 and 1: raw value, most significant first); dates the
  // reading.
  void calcTemps(const uint8_t* report);
  // Converts a humidity answer with the reading's temperature, then runs the range check.
  void calcAir(const uint8_t* report);
  // Sets the reading's code to 6 when a value is outside the plausibility bounds, else 0.
  void setErrorCheck();

  // The kept sensor, not owned; none when no sensor is kept (or it has gone away since).
  HidDevice* deviceRef() const { return m_deviceRef.data(); }
  void setDeviceRef(HidDevice* value) { m_deviceRef = value; }
  // The current reading; the same object for the life of the device object.
  VORNData& readData() { return m_readData; }
  const VORNData& readData() const { return m_readData; }
  void setReadData(const VORNData& value) { m_readData = value; }
  // Where input reports are written; the own 8-byte storage unless changed.
  uint8_t* buffer() const { return m_buffer; }
  void setBuffer(uint8_t* value) { m_buffer = value; }
  // Size of the report storage that `buffer` points at first.
  static constexpr qsizetype kReportSize = VornProtocol::kReportLength;
  uint8_t waitingOn() const { return m_waitingOn; }
  void setWaitingOn(uint8_t value) { m_waitingOn = value; }
  bool connected() const { return m_connected; }
  void setConnected(bool value);
  bool recording() const { return m_recording; }
  void setRecording(bool value);
  bool paused() const { return m_paused; }
  void setPaused(bool value);
  // Whether an input report has arrived since the last request was sent.
  bool gotData() const { return m_gotData; }
  void setGotData(bool value) { m_gotData = value; }

  // Recording file.

  // The recording file's header line, record separator included.
  QString vornHeaderString(const VORNPrefs& prefs) const;
  // One recording line of the current reading, record separator included.
  QString vornDataString(const VORNPrefs& prefs) const;
  // Whether the last header or line could not be written; observed as "writeFailed".
  bool writeFailed() const { return m_writeFailed; }
  void setWriteFailed(bool value);

 private:
  bool m_writeFailed = false;

 public:
  // Scripting.

  // The current reading as a dictionary: "currDate" as text in the date pattern, "currTempC",
  // "currTempF", "currDPC", "currDPF", "currRH" as doubles, "readerror" as an integer.
  QVariantMap vornDataCat(const QString& pattern) const;

 signals:
  // Emitted after every assignment of "connected", "recording" or "paused", with the old value.
  void valueChanged(const QString& key, const QVariant& oldValue);

 private:
  QPointer<HidDevice> m_deviceRef;
  VORNData m_readData;
  uint8_t* m_buffer = nullptr;
  std::array<uint8_t, kReportSize> m_fixbuff{};
  uint8_t m_waitingOn = kWaitNone;
  bool m_connected = false;
  bool m_recording = false;
  bool m_paused = false;
  bool m_gotData = false;
};
