#include "app/ObservedKeys.h"
#include "app/RecordingNumberFormat.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"

#include "ext/Dates.h"
#include "ext/Text.h"

namespace {

struct Column {
  const char* name;
  bool (VORNPrefs::*enabled)() const;
  double (VORNData::*value)() const;
};

// The columns of a recording file in their fixed order.
constexpr Column kColumns[] = {
    {"TempC", &VORNPrefs::writeTempC, &VORNData::currTempC},
    {"TempF", &VORNPrefs::writeTempF, &VORNData::currTempF},
    {"DewPtC", &VORNPrefs::writeDPC, &VORNData::currDPC},
    {"DewPtF", &VORNPrefs::writeDPF, &VORNData::currDPF},
    {"RelHum%", &VORNPrefs::writeRH, &VORNData::currRH},
};

}  // namespace

QString VORNDevice::vornHeaderString(const VORNPrefs& prefs) const {
  const QString& rs = prefs.fileRecordSEP();
  const QString& fs = prefs.fileFieldSEP();
  QString line = prefs.VORNName() + QStringLiteral("<sepcodes ") +
                 KTStrLib::HexStringFromString(rs) + QLatin1Char(',') +
                 KTStrLib::HexStringFromString(fs) + QStringLiteral(">:Date_Time");
  for (const Column& column : kColumns) {
    if ((prefs.*column.enabled)()) line += fs + QLatin1String(column.name);
  }
  return line + rs;
}

QString VORNDevice::vornDataString(const VORNPrefs& prefs) const {
  const QString& fs = prefs.fileFieldSEP();
  const RecordingNumberFormat number(prefs.fileNumberFMT());
  const VORNData& reading = readData();
  QString line = KTStrLib::dateAsStringWithFormat(reading.currDate(), prefs.fileDateFMT());
  for (const Column& column : kColumns) {
    if ((prefs.*column.enabled)()) line += fs + number.apply((reading.*column.value)());
  }
  return line + prefs.fileRecordSEP();
}

void VORNDevice::setWriteFailed(bool value) {
  const bool old = m_writeFailed;
  m_writeFailed = value;
  emit valueChanged(QString(ObservedKeys::kWriteFailed), old);
}
