#include <array>
#include <cstdint>

#include "app/VORNAppDelegate.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidDevice.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/HidrawBackend.h"
#include "platform/loop/RunLoop.h"

namespace {

constexpr int32_t kVendorID = 3184;   // 0x0C70
constexpr int32_t kProductID = 1872;  // 0x0750
constexpr int kWaitSlices = 100;

// The sensor's requests: one 2-byte output report each, and the answer awaited meanwhile.
struct Request {
  uint8_t reportID;
  std::array<uint8_t, 2> bytes;
  uint8_t awaited;
};
constexpr Request getTemp{0, {0x00, 0x00}, VORNDevice::kWaitTemp};
constexpr Request getRH{0, {0x01, 0x00}, VORNDevice::kWaitRH};
constexpr Request sendReset{1, {0x03, 0x00}, VORNDevice::kWaitReset};

bool send(HidDevice* device, const Request& request) {
  return device && device->setReport(HidReportType::Output, request.reportID, request.bytes.data(),
                                     qsizetype(request.bytes.size())) == 0;
}

// The sensor's answers carry no request ID, so only the awaited state tells them apart.
void Handle_IOHIDDeviceInputReportCallback(void* context, int, HidDevice*, HidReportType, uint32_t,
                                           uint8_t* report, qsizetype) {
  auto* vorn = static_cast<VORNDevice*>(context);
  switch (vorn->waitingOn()) {
    case VORNDevice::kWaitReset:
      vorn->setGotData(true);
      break;
    case VORNDevice::kWaitTemp:
      vorn->setWaitingOn(VORNDevice::kWaitRH);
      vorn->setGotData(true);
      vorn->calcTemps(report);
      break;
    case VORNDevice::kWaitRH:
      vorn->setWaitingOn(VORNDevice::kWaitNone);
      vorn->setGotData(true);
      vorn->calcAir(report);
      break;
    default:
      break;
  }
}

// Clears the reading's error and arms the wait for the request's answer; false, with error 2,
// when no legitimate sensor is connected to take the request.
bool prepareExchange(VORNDevice* vorn, const Request& request) {
  VORNData& reading = vorn->readData();
  if (!vorn->connected() || !VORNAppDelegate::DeviceIsLegit(vorn->deviceRef())) {
    reading.setReaderror(2);
    return false;
  }
  reading.setReaderror(0);
  vorn->setWaitingOn(request.awaited);
  vorn->setGotData(false);
  return true;
}

}  // namespace

void VORNAppDelegate::setHidBackend(std::unique_ptr<HidBackend> backend) {
  delete m_hidBackend;
  m_hidBackend = backend.release();
  if (m_hidBackend) m_hidBackend->setParent(this);
}

void VORNAppDelegate::VORNDeviceInit() {
  std::unique_ptr<HidBackend> backend(m_hidBackend);
  m_hidBackend = nullptr;
  if (backend) {
    backend->setParent(nullptr);
  } else {
    backend = std::make_unique<HidrawBackend>();
  }
  // Lives as long as the controller; nothing else refers to it.
  auto* manager = new HidManager(std::move(backend), this);
  manager->setDeviceMatching(
      {{QStringLiteral("VendorID"), kVendorID}, {QStringLiteral("ProductID"), kProductID}});
  manager->registerDeviceMatchingCallback(&Handle_DeviceMatchingCallback, localVorn);
  manager->registerDeviceRemovalCallback(&Handle_DeviceRemovalCallback, localVorn);
  manager->open();

  // The matches arrive later through the main loop, so these are in place before the first one.
  connect(
      localVorn, &VORNDevice::valueChanged, this,
      [this](const QString& key, const QVariant& oldValue) {
        observeValueForKeyPath(QStringLiteral("localVorn.") + key, oldValue);
      },
      Qt::DirectConnection);
  connect(
      this, &VORNAppDelegate::valueChanged, this,
      [this](const QString& key, const QVariant& oldValue) {
        observeValueForKeyPath(QStringLiteral("self.") + key, oldValue);
      },
      Qt::DirectConnection);
}

bool VORNAppDelegate::DeviceIsLegit(HidDevice* device) {
  if (!device) return false;
  bool ok = false;
  const QVariant product = device->getProperty(QStringLiteral("ProductID"));
  if (!product.isValid() || product.toInt(&ok) != kProductID || !ok) return false;
  const QVariant vendor = device->getProperty(QStringLiteral("VendorID"));
  return vendor.isValid() && vendor.toInt(&ok) == kVendorID && ok;
}

void VORNAppDelegate::Handle_DeviceMatchingCallback(void* context, int, HidManager*,
                                                    HidDevice* device) {
  auto* vorn = static_cast<VORNDevice*>(context);
  VORNData& reading = vorn->readData();
  if (vorn->connected()) {
    reading.setReaderror(8);
    return;
  }
  if (!DeviceIsLegit(device)) {
    reading.setReaderror(65);
    return;
  }
  vorn->setDeviceRef(device);
  if (device->open(true) != 0) {
    reading.setReaderror(64);
    return;
  }
  device->registerInputReportCallback(vorn->buffer(), VORNDevice::kReportSize,
                                      &Handle_IOHIDDeviceInputReportCallback, vorn);
  vorn->setConnected(true);
}

void VORNAppDelegate::Handle_DeviceRemovalCallback(void* context, int, HidManager*,
                                                   HidDevice* device) {
  auto* vorn = static_cast<VORNDevice*>(context);
  if (device != vorn->deviceRef() || !DeviceIsLegit(device) || !vorn->connected()) return;
  device->close();
  vorn->setDeviceRef(nullptr);
  vorn->setRecording(false);
  vorn->setConnected(false);
}

bool VORNAppDelegate::waitForAnswer() {
  // Each slice runs its full length, so even an early answer costs one slice.
  for (int slice = 0; slice < kWaitSlices; ++slice) {
    RunLoop::main().runDefaultMode(m_exchangeSlice);
    if (localVorn->gotData()) return true;
  }
  return false;
}

void VORNAppDelegate::ReadVORNAsynch() {
  VORNDevice* vorn = localVorn;
  if (!prepareExchange(vorn, getTemp)) return;
  VORNData& reading = vorn->readData();
  if (!send(vorn->deviceRef(), getTemp)) {
    reading.setReaderror(5);
    vorn->setWaitingOn(VORNDevice::kWaitNone);
    return;
  }
  if (!waitForAnswer()) {
    reading.setReaderror(3);
    return;
  }
  vorn->setGotData(false);
  // The sensor may have been removed while the loop ran.
  if (!vorn->connected() || !vorn->deviceRef()) {
    reading.setReaderror(2);
    return;
  }
  if (!send(vorn->deviceRef(), getRH)) {
    reading.setReaderror(5);
    vorn->setWaitingOn(VORNDevice::kWaitNone);
    return;
  }
  if (!waitForAnswer()) reading.setReaderror(3);
}

void VORNAppDelegate::ResetVORNAsynch() {
  VORNDevice* vorn = localVorn;
  if (!prepareExchange(vorn, sendReset)) return;
  VORNData& reading = vorn->readData();
  if (!send(vorn->deviceRef(), sendReset)) {
    reading.setReaderror(5);
    return;
  }
  if (!waitForAnswer()) reading.setReaderror(3);
}
