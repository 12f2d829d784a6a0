#include "app/ObservedKeys.h"
#include "app/RecordingNumberFormat.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"

#include "ext/Dates.h"
#include "recording/RecordingFormat.h"

namespace {

using RecordingFormat::Column;

// Where each column of the format takes its switch and its value.
struct ColumnSource {
  bool (VORNPrefs::*enabled)() const;
  double (VORNData::*value)() const;
};

constexpr ColumnSource sourceOf(Column column) {
  switch (column) {
    case Column::TempC:
      return {&VORNPrefs::writeTempC, &VORNData::currTempC};
    case Column::TempF:
      return {&VORNPrefs::writeTempF, &VORNData::currTempF};
    case Column::DewPtC:
      return {&VORNPrefs::writeDPC, &VORNData::currDPC};
    case Column::DewPtF:
      return {&VORNPrefs::writeDPF, &VORNData::currDPF};
    case Column::RelHum:
      return {&VORNPrefs::writeRH, &VORNData::currRH};
  }
  return {&VORNPrefs::writeRH, &VORNData::currRH};
}

}  // namespace

QString VORNDevice::vornHeaderString(const VORNPrefs& prefs) const {
  QStringList columns;
  for (const Column column : RecordingFormat::kColumns) {
    if ((prefs.*sourceOf(column).enabled)()) columns << RecordingFormat::columnName(column);
  }
  return RecordingFormat::headerLine(prefs.VORNName(), prefs.fileRecordSEP(), prefs.fileFieldSEP(),
                                     columns);
}

QString VORNDevice::vornDataString(const VORNPrefs& prefs) const {
  const RecordingNumberFormat number(prefs.fileNumberFMT());
  const VORNData& reading = readData();
  QStringList values;
  for (const Column column : RecordingFormat::kColumns) {
    const ColumnSource source = sourceOf(column);
    if ((prefs.*source.enabled)()) values << number.apply((reading.*source.value)());
  }
  return RecordingFormat::dataLine(
      KTStrLib::dateAsStringWithFormat(reading.currDate(), prefs.fileDateFMT()), values,
      prefs.fileRecordSEP(), prefs.fileFieldSEP());
}

void VORNDevice::setWriteFailed(bool value) {
  const bool old = m_writeFailed;
  m_writeFailed = value;
  emit valueChanged(QString(ObservedKeys::kWriteFailed), old);
}
