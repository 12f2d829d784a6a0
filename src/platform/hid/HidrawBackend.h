#pragma once

#include <QHash>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/hid/HidBackend.h"

struct udev;
struct udev_device;
struct udev_monitor;

// The system's hidraw nodes, found through libudev and watched by a udev monitor. A machine
// without udev or hidraw simply has no device.
class HidrawBackend : public HidBackend {
  Q_OBJECT

 public:
  explicit HidrawBackend(QObject* parent = nullptr);
  ~HidrawBackend() override;

  std::vector<std::unique_ptr<HidDevice>> start(ArrivalHandler arrived,
                                                RemovalHandler removed) override;

  // Vendor and product from a hid device's HID_ID ("bus:vendor:product", hexadecimal).
  static std::optional<std::pair<int32_t, int32_t>> parseHidId(const QString& hidId);

 private:
  std::unique_ptr<HidDevice> makeDevice(udev_device* device);
  void readMonitor();

  ArrivalHandler m_arrived;
  RemovalHandler m_removed;
  udev* m_udev = nullptr;
  udev_monitor* m_monitor = nullptr;
  std::unique_ptr<QSocketNotifier> m_notifier;
  // The devices handed over, by udev system path, until their removal.
  QHash<QString, HidDevice*> m_bySyspath;
};
