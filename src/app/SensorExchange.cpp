/*
 * Finds the sensor over HID and runs blocking request-and-answer exchanges with it. Discovery
 * binds a matched device to the VORNDevice, and from then on the two sides share that object's
 * state: an exchange arms waitingOn, clears gotData, sends a request and spins the main run loop,
 * while the input-report callback, run from that loop, decodes the report and raises gotData.
 * startDiscovery must come first, since without a device object the exchanges return at once and
 * record no error.
 */
#include "app/SensorExchange.h"

#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidManager.h"
#include "platform/hid/HidrawBackend.h"
#include "platform/loop/RunLoop.h"

using namespace VornProtocol;

namespace {

// A setReport result of 0 counts as success; a null device counts as a refused request.
bool send(HidDevice* device, const Request& request) {
  return device && device->setReport(HidReportType::Output, request.reportID, request.bytes.data(),
                                     qsizetype(request.bytes.size())) == 0;
}

}  // namespace

SensorExchange::SensorExchange() = default;

SensorExchange::~SensorExchange() {
  // The manager's devices hold the device object as their callbacks' context: they go first.
  m_manager.reset();
}

// Takes effect only before startDiscovery, which moves the backend into the manager and ignores
// later calls.
void SensorExchange::setHidBackend(std::unique_ptr<HidBackend> backend) {
  m_backend = std::move(backend);
}

void SensorExchange::startDiscovery(VORNDevice* device) {
  if (m_manager) return;
  m_device = device;
  std::unique_ptr<HidBackend> backend = std::move(m_backend);
  if (!backend) backend = std::make_unique<HidrawBackend>();
  m_manager = std::make_unique<HidManager>(std::move(backend));
  m_manager->setDeviceMatching(
      {{QStringLiteral("VendorID"), kVendorID}, {QStringLiteral("ProductID"), kProductID}});
  m_manager->registerDeviceMatchingCallback(&Handle_DeviceMatchingCallback, device);
  m_manager->registerDeviceRemovalCallback(&Handle_DeviceRemovalCallback, device);
  m_manager->open();
}

// A missing property, or one that does not convert to an integer, fails the check just as a wrong
// number does.
bool SensorExchange::DeviceIsLegit(HidDevice* device) {
  if (!device) return false;
  bool ok = false;
  const QVariant product = device->getProperty(QStringLiteral("ProductID"));
  if (!product.isValid() || product.toInt(&ok) != kProductID || !ok) return false;
  const QVariant vendor = device->getProperty(QStringLiteral("VendorID"));
  return vendor.isValid() && vendor.toInt(&ok) == kVendorID && ok;
}

// The first sensor keeps its place: a further match while connected only records an error.
void SensorExchange::Handle_DeviceMatchingCallback(void* context, int, HidManager*,
                                                   HidDevice* device) {
  auto* vorn = static_cast<VORNDevice*>(context);
  VORNData& reading = vorn->readData();
  if (vorn->connected()) {
    reading.setReaderror(kSecondSensor);
    return;
  }
  if (!DeviceIsLegit(device)) {
    reading.setReaderror(kNotTheSensor);
    return;
  }
  vorn->setDeviceRef(device);
  if (device->open(true) != 0) {
    reading.setReaderror(kOpenFailed);
    return;
  }
  device->registerInputReportCallback(vorn->buffer(), VORNDevice::kReportSize,
                                      &Handle_IOHIDDeviceInputReportCallback, vorn);
  // Set last, so connected means the device is open and its reports already have a buffer and a
  // callback.
  vorn->setConnected(true);
}

void SensorExchange::Handle_DeviceRemovalCallback(void* context, int, HidManager*,
                                                  HidDevice* device) {
  auto* vorn = static_cast<VORNDevice*>(context);
  // The removal of some other device, such as a rejected second sensor, must not disconnect the
  // one in use.
  if (device != vorn->deviceRef() || !DeviceIsLegit(device) || !vorn->connected()) return;
  device->close();
  vorn->setDeviceRef(nullptr);
  vorn->setRecording(false);
  vorn->setConnected(false);
}

void SensorExchange::Handle_IOHIDDeviceInputReportCallback(void* context, int, HidDevice*,
                                                           HidReportType, uint32_t, uint8_t* report,
                                                           qsizetype) {
  auto* vorn = static_cast<VORNDevice*>(context);
  switch (vorn->waitingOn()) {
    case kAwaitReset:
      vorn->setGotData(true);
      break;
    case kAwaitTemperature:
      // Moves on before the humidity request is sent, so ReadVORNAsynch need not arm the second
      // wait itself.
      vorn->setWaitingOn(kAwaitHumidity);
      vorn->setGotData(true);
      vorn->calcTemps(report);
      break;
    case kAwaitHumidity:
      vorn->setWaitingOn(kAwaitNone);
      vorn->setGotData(true);
      vorn->calcAir(report);
      break;
    default:
      break;
  }
}

// Callers check m_device for null first. Arming comes before sending, so a stale gotData cannot
// pass for the new answer.
bool SensorExchange::prepare(const Request& request) {
  VORNData& reading = m_device->readData();
  if (!m_device->connected() || !DeviceIsLegit(m_device->deviceRef())) {
    reading.setReaderror(kNoSensor);
    return false;
  }
  reading.setReaderror(kReadOK);
  m_device->setWaitingOn(request.awaited);
  m_device->setGotData(false);
  return true;
}

// With 100 slices of 0.1 s, a silent sensor costs about 10 s per request. Other callbacks run
// meanwhile, so callers must recheck the device afterwards.
bool SensorExchange::waitForAnswer() {
  // Each slice runs its full length, so even an early answer costs one slice.
  for (int slice = 0; slice < kWaitSlices; ++slice) {
    RunLoop::main().runDefaultMode(m_waitSlice);
    if (m_device->gotData()) return true;
  }
  return false;
}

void SensorExchange::ReadVORNAsynch() {
  if (!m_device || !prepare(kGetTemp)) return;
  VORNDevice* vorn = m_device;
  VORNData& reading = vorn->readData();
  if (!send(vorn->deviceRef(), kGetTemp)) {
    reading.setReaderror(kRequestRefused);
    // Disarms the wait, so a stray report is not decoded as the answer to a request that never
    // went out.
    vorn->setWaitingOn(kAwaitNone);
    return;
  }
  if (!waitForAnswer()) {
    reading.setReaderror(kNoAnswer);
    return;
  }
  // Cleared between the two requests; otherwise the temperature's flag would end the humidity wait
  // after its first slice.
  vorn->setGotData(false);
  // The sensor may have been removed while the loop ran.
  if (!vorn->connected() || !vorn->deviceRef()) {
    reading.setReaderror(kNoSensor);
    return;
  }
  if (!send(vorn->deviceRef(), kGetRH)) {
    reading.setReaderror(kRequestRefused);
    vorn->setWaitingOn(kAwaitNone);
    return;
  }
  if (!waitForAnswer()) reading.setReaderror(kNoAnswer);
}

void SensorExchange::ResetVORNAsynch() {
  if (!m_device || !prepare(kSendReset)) return;
  VORNData& reading = m_device->readData();
  if (!send(m_device->deviceRef(), kSendReset)) {
    reading.setReaderror(kRequestRefused);
    return;
  }
  if (!waitForAnswer()) reading.setReaderror(kNoAnswer);
}
