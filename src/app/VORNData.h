#pragma once

#include <QDateTime>

#include <cstdint>

#include "platform/hid/VornProtocol.h"

// One reading of the sensor; its error code is one of VornProtocol::ReadError (0 good).
class VORNData {
 public:
  // A new reading: code 2, all values 0.0, dated now.
  VORNData();
  // A copy of another reading, with its own copy of the date.
  VORNData(const VORNData& other) = default;
  VORNData& operator=(const VORNData& other) = default;

  int32_t readerror() const { return m_readerror; }
  void setReaderror(int32_t value) { m_readerror = value; }
  double currTempC() const { return m_currTempC; }
  void setCurrTempC(double value) { m_currTempC = value; }
  double currTempF() const { return m_currTempF; }
  void setCurrTempF(double value) { m_currTempF = value; }
  double currRH() const { return m_currRH; }
  void setCurrRH(double value) { m_currRH = value; }
  double currDPC() const { return m_currDPC; }
  void setCurrDPC(double value) { m_currDPC = value; }
  double currDPF() const { return m_currDPF; }
  void setCurrDPF(double value) { m_currDPF = value; }
  // When the temperature answer of this reading was converted.
  QDateTime currDate() const { return m_currDate; }
  void setCurrDate(const QDateTime& value) { m_currDate = value; }

 private:
  int32_t m_readerror = VornProtocol::kNoSensor;
  double m_currTempC = 0.0;
  double m_currTempF = 0.0;
  double m_currRH = 0.0;
  double m_currDPC = 0.0;
  double m_currDPF = 0.0;
  QDateTime m_currDate;
};
