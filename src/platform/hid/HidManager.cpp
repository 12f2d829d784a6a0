/*
 * Owns the devices a backend hands over and turns their arrivals and removals into callbacks for
 * those that match. Devices present at the start and later arrivals both pass through adopt() and
 * announceMatch(), while remove() reports a departure and then destroys the device. Deferred steps
 * hold weak pointers, because the manager or the device may be gone by the time they run.
 */
#include "platform/hid/HidManager.h"

#include <QPointer>

#include <algorithm>

#include "platform/loop/RunLoop.h"

HidManager::HidManager(std::unique_ptr<HidBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {}

HidManager::~HidManager() {
  // Devices may refer to their backend; they go first.
  m_devices.clear();
  m_backend.reset();
}

void HidManager::setDeviceMatching(const QVariantMap& matching) { m_matching = matching; }

void HidManager::registerDeviceMatchingCallback(DeviceCallback callback, void* context) {
  m_matchingCallback = callback;
  m_matchingContext = context;
}

void HidManager::registerDeviceRemovalCallback(DeviceCallback callback, void* context) {
  m_removalCallback = callback;
  m_removalContext = context;
}

int HidManager::open() {
  // A repeated call, or a manager without a backend, starts nothing and still answers 0.
  if (m_opened || !m_backend) return 0;
  m_opened = true;
  auto present = m_backend->start(
      [this](std::unique_ptr<HidDevice> device) { adopt(std::move(device), true); },
      [this](HidDevice* device) { remove(device); });
  std::vector<QPointer<HidDevice>> initial;
  for (auto& device : present) {
    // The weak pointer is taken before the move; it turns null if the device is destroyed before
    // the queued announcements run.
    initial.emplace_back(device.get());
    adopt(std::move(device), false);
  }
  // Callers finish their set-up before the first callback, as with a device that arrives later.
  QMetaObject::invokeMethod(
      this,
      [this, initial] {
        for (const auto& device : initial) {
          if (device) announceMatch(device);
        }
      },
      Qt::QueuedConnection);
  return 0;
}

bool HidManager::matches(const HidDevice& device) const {
  for (auto it = m_matching.cbegin(); it != m_matching.cend(); ++it) {
    const QVariant value = device.getProperty(it.key());
    // An ID the device lacks reads as invalid and is passed over; with an empty matching map the
    // loop never runs and the device matches.
    if (value.isValid() && value != it.value()) return false;
  }
  return true;
}

void HidManager::adopt(std::unique_ptr<HidDevice> device, bool announceNow) {
  HidDevice* raw = device.get();
  m_devices.push_back(std::move(device));
  if (announceNow) announceMatch(raw);
}

void HidManager::announceMatch(HidDevice* device) {
  // Matching is judged here, but the callback is read at delivery, so one registered in between is
  // still called.
  if (!matches(*device)) return;
  QPointer<HidManager> self(this);
  QPointer<HidDevice> guard(device);
  RunLoop::main().deliver(RunLoop::SourceKind::Device, [self, guard] {
    if (self && guard && self->m_matchingCallback) {
      self->m_matchingCallback(self->m_matchingContext, 0, self, guard);
    }
  });
}

void HidManager::remove(HidDevice* device) {
  QPointer<HidManager> self(this);
  QPointer<HidDevice> guard(device);
  // The device lives until its removal has been reported, so its properties still answer then.
  RunLoop::main().deliver(RunLoop::SourceKind::Device, [self, guard] {
    if (!self || !guard) return;
    HidDevice* device = guard.data();
    if (self->matches(*device) && self->m_removalCallback) {
      self->m_removalCallback(self->m_removalContext, 0, self, device);
    }
    // Reached for devices that do not match as well: they get no callback, but erasing the entry
    // still destroys them.
    auto& devices = self->m_devices;
    auto it = std::find_if(devices.begin(), devices.end(),
                           [device](const auto& owned) { return owned.get() == device; });
    if (it != devices.end()) devices.erase(it);
  });
}
