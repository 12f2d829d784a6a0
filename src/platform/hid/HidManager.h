#pragma once

#include <QObject>
#include <QVariantMap>

#include <memory>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "platform/hid/HidDevice.h"

// Matches HID devices by their properties and reports their arrival and removal. Every callback
// runs on the main loop in its default mode, the initial matches after open() has returned.
class HidManager : public QObject {
  Q_OBJECT

 public:
  using DeviceCallback = void (*)(void* context, int status, HidManager* sender, HidDevice* device);

  explicit HidManager(std::unique_ptr<HidBackend> backend, QObject* parent = nullptr);
  ~HidManager() override;

  // Only devices whose properties ("VendorID", "ProductID") equal these values are reported; a
  // property that a device does not show does not exclude it, its callback decides.
  void setDeviceMatching(const QVariantMap& matching);
  void registerDeviceMatchingCallback(DeviceCallback callback, void* context);
  void registerDeviceRemovalCallback(DeviceCallback callback, void* context);

  // Starts discovery; 0 on success. Call once.
  int open();

 private:
  bool matches(const HidDevice& device) const;
  void adopt(std::unique_ptr<HidDevice> device, bool announceNow);
  void announceMatch(HidDevice* device);
  void remove(HidDevice* device);

  std::unique_ptr<HidBackend> m_backend;
  QVariantMap m_matching;
  DeviceCallback m_matchingCallback = nullptr;
  void* m_matchingContext = nullptr;
  DeviceCallback m_removalCallback = nullptr;
  void* m_removalContext = nullptr;
  bool m_opened = false;
  std::vector<std::unique_ptr<HidDevice>> m_devices;
};
