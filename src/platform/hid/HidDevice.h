#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

enum class HidReportType { Input, Output, Feature };

// One matched HID device. Its "VendorID" and "ProductID" are read when it is matched and kept, so
// they still answer while its removal is being reported. The HidManager owns every device.
class HidDevice : public QObject {
  Q_OBJECT

 public:
  // Called on the main loop after each input report has been written into the registered storage.
  using InputReportCallback = void (*)(void* context, int status, HidDevice* sender,
                                       HidReportType type, uint32_t reportID, uint8_t* report,
                                       qsizetype length);

  HidDevice(std::optional<int32_t> vendorID, std::optional<int32_t> productID,
            QObject* parent = nullptr);
  ~HidDevice() override;

  // "VendorID" or "ProductID" as a 32-bit number; an invalid QVariant when the device lacks it.
  QVariant getProperty(const QString& key) const;

  // Where the device sits (a device node, or a name for a simulated one); used in messages.
  virtual QString location() const = 0;

  // Opens the device, exclusively when asked; 0 on success, an errno value otherwise.
  virtual int open(bool exclusive) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Input reports are written into `storage` (at most `length` bytes) before `callback` runs.
  void registerInputReportCallback(uint8_t* storage, qsizetype length, InputReportCallback callback,
                                   void* context);

  // Sends one report; 0 when sent, an errno value otherwise. Returns before any answer.
  virtual int setReport(HidReportType type, uint8_t reportID, const uint8_t* bytes,
                        qsizetype length) = 0;

 protected:
  // Backends call this for every input report; it reaches the callback through the main loop.
  void deliverInputReport(const QByteArray& report);

 private:
  std::optional<int32_t> m_vendorID;
  std::optional<int32_t> m_productID;
  uint8_t* m_storage = nullptr;
  qsizetype m_storageLength = 0;
  InputReportCallback m_callback = nullptr;
  void* m_context = nullptr;
};
