#include "app/ObservedKeys.h"
#include "app/SensorExchange.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "platform/hid/HidBackend.h"

void VORNAppDelegate::setHidBackend(std::unique_ptr<HidBackend> backend) {
  m_exchange->setHidBackend(std::move(backend));
}

void VORNAppDelegate::setExchangeSlice(double seconds) { m_exchange->setWaitSlice(seconds); }

void VORNAppDelegate::VORNDeviceInit() {
  m_exchange->startDiscovery(localVorn);

  // The matches arrive later through the main loop, so these are in place before the first one.
  connect(
      localVorn, &VORNDevice::valueChanged, this,
      [this](const QString& key, const QVariant& oldValue) {
        observeValueForKeyPath(ObservedKeys::keyPath(ObservedKeys::kLocalVorn, key), oldValue);
      },
      Qt::DirectConnection);
  connect(
      this, &VORNAppDelegate::valueChanged, this,
      [this](const QString& key, const QVariant& oldValue) {
        observeValueForKeyPath(ObservedKeys::keyPath(ObservedKeys::kSelf, key), oldValue);
      },
      Qt::DirectConnection);
}

void VORNAppDelegate::ReadVORNAsynch() { m_exchange->ReadVORNAsynch(); }

void VORNAppDelegate::ResetVORNAsynch() { m_exchange->ResetVORNAsynch(); }

bool VORNAppDelegate::DeviceIsLegit(HidDevice* device) {
  return SensorExchange::DeviceIsLegit(device);
}

void VORNAppDelegate::Handle_DeviceMatchingCallback(void* context, int status, HidManager* sender,
                                                    HidDevice* device) {
  SensorExchange::Handle_DeviceMatchingCallback(context, status, sender, device);
}

void VORNAppDelegate::Handle_DeviceRemovalCallback(void* context, int status, HidManager* sender,
                                                   HidDevice* device) {
  SensorExchange::Handle_DeviceRemovalCallback(context, status, sender, device);
}
