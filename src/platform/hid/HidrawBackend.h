#pragma once

#include <QHash>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/hid/HidBackend.h"

class HidrawDevice;
struct udev;
struct udev_device;
struct udev_monitor;

// The system's hidraw nodes, found through libudev and watched by a udev monitor. A machine
// without udev or hidraw simply has no device; one whose monitor cannot be set up says once that
// hot-plug is off.
class HidrawBackend : public HidBackend {
  Q_OBJECT

 public:
  explicit HidrawBackend(QObject* parent = nullptr);
  ~HidrawBackend() override;

  std::vector<std::unique_ptr<HidDevice>> start(ArrivalHandler arrived,
                                                RemovalHandler removed) override;

  // Vendor and product from a hid device's HID_ID ("bus:vendor:product", hexadecimal).
  static std::optional<std::pair<int32_t, int32_t>> parseHidId(const QString& hidId);

  // The monitor's events (public for tests). A node added again while its earlier device is
  // still known means that its removal was missed, unless that device is open and still answers
  // (a repeated event): the earlier one is reported removed, then `make`'s arrives. A null
  // device from `make` (a node without IDs) arrives not at all.
  void nodeAdded(const QString& syspath,
                 const std::function<std::unique_ptr<HidrawDevice>()>& make);
  void nodeRemoved(const QString& syspath);

 private:
  std::unique_ptr<HidrawDevice> makeDevice(udev_device* device);
  bool openMonitor();
  void readMonitor();

  ArrivalHandler m_arrived;
  RemovalHandler m_removed;
  udev* m_udev = nullptr;
  udev_monitor* m_monitor = nullptr;
  std::unique_ptr<QSocketNotifier> m_notifier;
  // The devices handed over, by udev system path, until their removal.
  QHash<QString, HidrawDevice*> m_bySyspath;
};
