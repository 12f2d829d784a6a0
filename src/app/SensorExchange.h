#pragma once

#include <cstdint>
#include <memory>

#include "platform/hid/HidDevice.h"
#include "platform/hid/VornProtocol.h"

class HidBackend;
class HidManager;
class VORNDevice;

// The exchange with the sensor: discovery through a HID manager, the matching, removal and
// input-report callbacks, and the synchronous reading and reset exchanges with their waits. It
// knows no window; the outcome of every step is left in the device object and its reading.
class SensorExchange {
 public:
  SensorExchange();
  ~SensorExchange();
  SensorExchange(const SensorExchange&) = delete;
  SensorExchange& operator=(const SensorExchange&) = delete;

  // The backend startDiscovery uses, taken over; hidraw when none is set.
  void setHidBackend(std::unique_ptr<HidBackend> backend);
  // Starts discovery of the sensor for the device object (not owned, outliving the exchange).
  // The matches arrive later through the main loop. Call once.
  void startDiscovery(VORNDevice* device);
  // The device object of the discovery; none before it.
  VORNDevice* device() const { return m_device; }

  // One reading (temperature, then humidity); the outcome is left in the reading's readerror.
  void ReadVORNAsynch();
  // One reset of the sensor; the outcome is left in the reading's readerror.
  void ResetVORNAsynch();

  // The device shows "ProductID" 1872 and "VendorID" 3184.
  static bool DeviceIsLegit(HidDevice* device);
  // HID manager callbacks; the context is the VORNDevice.
  static void Handle_DeviceMatchingCallback(void* context, int status, HidManager* sender,
                                            HidDevice* device);
  static void Handle_DeviceRemovalCallback(void* context, int status, HidManager* sender,
                                           HidDevice* device);
  // The device's input-report callback; the context is the VORNDevice.
  static void Handle_IOHIDDeviceInputReportCallback(void* context, int status, HidDevice* sender,
                                                    HidReportType type, uint32_t reportID,
                                                    uint8_t* report, qsizetype length);

  // Length of each slice of an answer's wait (0.1 s); tests shorten it.
  void setWaitSlice(double seconds) { m_waitSlice = seconds; }
  double waitSlice() const { return m_waitSlice; }

 private:
  // Clears the reading's error and arms the wait for the request's answer; false, with code 2,
  // when no legitimate sensor is connected to take the request.
  bool prepare(const VornProtocol::Request& request);
  // Runs the default mode slice by slice until an answer came or the last slice passed.
  bool waitForAnswer();

  std::unique_ptr<HidBackend> m_backend;
  std::unique_ptr<HidManager> m_manager;
  VORNDevice* m_device = nullptr;
  double m_waitSlice = VornProtocol::kWaitSliceSeconds;
};
