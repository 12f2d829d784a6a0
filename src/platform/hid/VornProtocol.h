#pragma once

#include <array>
#include <cstdint>

// The VORN sensor's report protocol: what the controller's exchange sends and awaits and what the
// simulated sensor answers, in one place.
namespace VornProtocol {

// USB IDs, matched through the HID properties "VendorID" and "ProductID".
inline constexpr int32_t kVendorID = 0x0C70;   // 3184
inline constexpr int32_t kProductID = 0x0750;  // 1872

// Every request is one output report of this length.
inline constexpr int kRequestLength = 2;
// Report storage for one input report; only bytes 0 and 1 (the raw value, most significant byte
// first) are read.
inline constexpr int kReportLength = 8;

// The requests' first bytes.
inline constexpr uint8_t kCommandTemperature = 0x00;
inline constexpr uint8_t kCommandHumidity = 0x01;
inline constexpr uint8_t kCommandReset = 0x03;

// Which answer an exchange awaits; the answers carry no request ID, so this alone tells them apart.
enum Awaited : uint8_t {
  kAwaitNone = 0,
  kAwaitTemperature = 1,
  kAwaitHumidity = 2,
  kAwaitReset = 3
};

// One request: its report ID, its bytes and the answer awaited once it has been sent.
struct Request {
  uint8_t reportID;
  std::array<uint8_t, kRequestLength> bytes;
  Awaited awaited;
};
inline constexpr Request kGetTemp{0, {kCommandTemperature, 0x00}, kAwaitTemperature};
inline constexpr Request kGetRH{0, {kCommandHumidity, 0x00}, kAwaitHumidity};
inline constexpr Request kSendReset{1, {kCommandReset, 0x00}, kAwaitReset};

// The raw value of an answer.
inline constexpr uint16_t rawValue(const uint8_t* report) {
  return uint16_t(report[0] << 8 | report[1]);
}

// The wait for one answer: the main loop runs in slices, at most kWaitSlices of them.
inline constexpr double kWaitSliceSeconds = 0.1;
inline constexpr int kWaitSlices = 100;

// A reading's error codes.
enum ReadError : int32_t {
  kReadOK = 0,
  // No reading yet, or no usable sensor when a request was due.
  kNoSensor = 2,
  // The awaited answer did not come within the wait.
  kNoAnswer = 3,
  // The device refused a request: the output report could not be sent.
  kRequestRefused = 5,
  // A value outside the plausibility bounds.
  kOutOfRange = 6,
  // A second sensor arrived while one is connected; it is ignored.
  kSecondSensor = 8,
  // Opening the sensor for exclusive use failed.
  kOpenFailed = 64,
  // The device does not show the sensor's IDs.
  kNotTheSensor = 65,
};

}  // namespace VornProtocol
