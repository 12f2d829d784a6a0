#include "app/ObservedKeys.h"
#include "app/RecordingNumberFormat.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"

#include "ext/Dates.h"
#include "recording/RecordingFormat.h"

#include <algorithm>
#include <array>

namespace {

using RecordingFormat::Column;

// The format's columns in its order, with where each takes its switch and its value.
struct ColumnSource {
  Column column;
  bool (VORNPrefs::*enabled)() const;
  double (VORNData::*value)() const;
};

constexpr std::array<ColumnSource, 5> kSources = {{
    {Column::TempC, &VORNPrefs::writeTempC, &VORNData::currTempC},
    {Column::TempF, &VORNPrefs::writeTempF, &VORNData::currTempF},
    {Column::DewPtC, &VORNPrefs::writeDPC, &VORNData::currDPC},
    {Column::DewPtF, &VORNPrefs::writeDPF, &VORNData::currDPF},
    {Column::RelHum, &VORNPrefs::writeRH, &VORNData::currRH},
}};
// The file takes its column order from the format.
static_assert(std::ranges::equal(kSources, RecordingFormat::kColumns, {}, &ColumnSource::column));

}  // namespace

QString VORNDevice::vornHeaderString(const VORNPrefs& prefs) const {
  QStringList columns;
  for (const ColumnSource& source : kSources) {
    if ((prefs.*source.enabled)()) columns << RecordingFormat::columnName(source.column);
  }
  return RecordingFormat::headerLine(prefs.VORNName(), prefs.fileRecordSEP(), prefs.fileFieldSEP(),
                                     columns);
}

QString VORNDevice::vornDataString(const VORNPrefs& prefs) const {
  const RecordingNumberFormat number(prefs.fileNumberFMT());
  const VORNData& reading = readData();
  QStringList values;
  for (const ColumnSource& source : kSources) {
    if ((prefs.*source.enabled)()) values << number.apply((reading.*source.value)());
  }
  return RecordingFormat::dataLine(
      KTStrLib::dateAsMacRomanStringWithFormat(reading.currDate(), prefs.fileDateFMT()), values,
      prefs.fileRecordSEP(), prefs.fileFieldSEP());
}

void VORNDevice::setWriteFailed(bool value) {
  const bool old = m_writeFailed;
  m_writeFailed = value;
  emit valueChanged(QString(ObservedKeys::kWriteFailed), old);
}
