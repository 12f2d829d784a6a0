#include "app/VORNDevice.h"

#include <cmath>

#include "app/ObservedKeys.h"

namespace {

double rawValue(const uint8_t* report) {
  return static_cast<double>(VornProtocol::rawValue(report));
}

}  // namespace

VORNDevice::VORNDevice(HidDevice* deviceRef, bool goodOpen, QObject* parent)
    : QObject(parent), m_deviceRef(deviceRef), m_waitingOn(kWaitNone), m_connected(goodOpen) {
  m_buffer = m_fixbuff.data();
}

VORNDevice::~VORNDevice() = default;

void VORNDevice::calcTemps(const uint8_t* report) {
  const double raw = rawValue(report);
  m_readData.setCurrDate(QDateTime::currentDateTime());
  m_readData.setCurrTempC(raw * 0.01 + -41.1111);
  m_readData.setCurrTempF(m_readData.currTempC() * 1.8 + 32.0);
}

void VORNDevice::calcAir(const uint8_t* report) {
  const double raw = rawValue(report);
  const double t = m_readData.currTempC();
  const double a = 0.0405 * raw + -4.0;
  const double b = (raw * raw) * -2.8e-06 + a;
  const double c = -25.0 + t;
  const double rh = (raw * 8e-05 + 0.01) * c + b;
  const double p = (7.5 * t) / (t + 237.3) + 0.66077;
  const double q = std::log(rh) / 2.302585092994046 + -2.0;
  const double g = q + p;
  const double dpc = ((0.66077 - g) * 237.3) / (g + -8.16077);
  m_readData.setCurrRH(rh);
  m_readData.setCurrDPC(dpc);
  m_readData.setCurrDPF(m_readData.currDPC() * 1.8 + 32.0);
  setErrorCheck();
}

void VORNDevice::setErrorCheck() {
  const VORNData& d = m_readData;
  m_readData.setReaderror(VornProtocol::kReadOK);
  // Strict comparisons: a bound itself passes, and NaN fails every test and so passes too.
  if (d.currTempC() > 51.0 || d.currTempC() < -40.0 || d.currDPC() > 51.0 || d.currDPC() < -40.0 ||
      d.currRH() > 100.0 || d.currRH() < 0.0) {
    m_readData.setReaderror(VornProtocol::kOutOfRange);
  }
}

void VORNDevice::setConnected(bool value) {
  const bool old = m_connected;
  m_connected = value;
  emit valueChanged(QString(ObservedKeys::kConnected), old);
}

void VORNDevice::setRecording(bool value) {
  const bool old = m_recording;
  m_recording = value;
  emit valueChanged(QString(ObservedKeys::kRecording), old);
}

void VORNDevice::setPaused(bool value) {
  const bool old = m_paused;
  m_paused = value;
  emit valueChanged(QString(ObservedKeys::kPaused), old);
}
