#include "recording/RecordingFormat.h"

#include "ext/Records.h"
#include "ext/Text.h"

namespace RecordingFormat {

QLatin1StringView columnName(Column column) {
  switch (column) {
    case Column::TempC:
      return QLatin1StringView("TempC");
    case Column::TempF:
      return QLatin1StringView("TempF");
    case Column::DewPtC:
      return QLatin1StringView("DewPtC");
    case Column::DewPtF:
      return QLatin1StringView("DewPtF");
    case Column::RelHum:
      return QLatin1StringView("RelHum%");
  }
  return {};
}

QStringList columnNames(unsigned switches) {
  QStringList names;
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    if (switches & (1u << i)) names << columnName(kColumns[i]);
  return names;
}

QString separatorTag(const QString& recordSeparator, const QString& fieldSeparator) {
  return kTagOpening + QLatin1Char(' ') + KTStrLib::HexStringFromString(recordSeparator) +
         kTagCodeSeparator + KTStrLib::HexStringFromString(fieldSeparator) + kTagClosing;
}

QString headerLine(const QString& deviceName, const QString& recordSeparator,
                   const QString& fieldSeparator, const QStringList& columns) {
  // Laid out as a data line, with the name, the tag and the x title in the date's place.
  return dataLine(
      deviceName + separatorTag(recordSeparator, fieldSeparator) + kNameTitleSeparator + kXTitle,
      columns, recordSeparator, fieldSeparator);
}

QString dataLine(const QString& dateText, const QStringList& valueTexts,
                 const QString& recordSeparator, const QString& fieldSeparator) {
  QString line = dateText;
  for (const QString& value : valueTexts) line += fieldSeparator + value;
  return line + recordSeparator;
}

void separatorsFromTag(const QString& tagText, QString& recordSeparator, QString& fieldSeparator) {
  const QStringList codes = KTStrLib::allocRecord(tagText, kTagCodeSeparator, true);
  recordSeparator = KTStrLib::StringFromHexString(KTStrLib::recordField(codes, 0));
  fieldSeparator = codes.size() > 1 ? KTStrLib::StringFromHexString(codes.at(1))
                                    : QString(kDefaultFieldSeparator);
}

}  // namespace RecordingFormat
