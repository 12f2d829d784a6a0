#include "plot/RecordingPlotReader.h"

#include <QFileInfo>

#include "ext/Files.h"
#include "ext/Records.h"
#include "ext/Text.h"
#include "plot/RecordingText.h"

void RecordingPlotReader::separatorsFromTag(const QString& tag, QString& recordSeparator,
                                            QString& fieldSeparator) {
  const QStringList codes = KTStrLib::allocRecord(tag, QStringLiteral(","), true);
  recordSeparator = KTStrLib::StringFromHexString(KTStrLib::recordField(codes, 0));
  fieldSeparator =
      codes.size() > 1 ? KTStrLib::StringFromHexString(codes.at(1)) : QStringLiteral("\t");
}

void RecordingPlotReader::rejoinDeviceName(QStringList& header, const QStringList& firstData,
                                           const QString& fieldSeparator) {
  const qsizetype surplus = header.size() - firstData.size();
  if (surplus <= 0 || firstData.isEmpty()) return;
  const QString first = header.mid(0, surplus + 1).join(fieldSeparator);
  header.remove(0, surplus + 1);
  header.prepend(first);
}

RecordingPlotData RecordingPlotReader::read(const QUrl& file) {
  RecordingPlotData data;
  // The text itself is read only from a regular file; the line ending is looked for only in one
  // too, so a pipe or a device chosen in the open panel never blocks.
  const bool regular = file.isLocalFile() && QFileInfo(file.toLocalFile()).isFile();
  RecordingText text =
      file.isLocalFile() ? RecordingText::fromFile(file.toLocalFile()) : RecordingText();

  const QString tag = text.textBetween(QStringLiteral("<sepcodes"), QStringLiteral(">"), QString());
  if (!tag.isEmpty()) {
    separatorsFromTag(tag, data.recordSeparator, data.fieldSeparator);
    text.removeSeparatorTag();
  } else {
    data.recordSeparator =
        regular ? KTStrLib::lineEndingOfFileSystemItem(file) : QStringLiteral("\n");
    data.fieldSeparator = QStringLiteral("\t");
  }

  RecordSpanReader records(text.takeBytes(), data.fieldSeparator, data.recordSeparator, true);
  QStringList header = records.isEmpty() ? QStringList() : records.record(0);
  if (records.count() >= 2) rejoinDeviceName(header, records.record(1), data.fieldSeparator);
  data.plottable = records.count() >= 4 && header.size() >= 2;
  if (!data.plottable) return data;

  const QStringList nameAndTitle =
      KTStrLib::allocRecord(header.takeFirst(), QStringLiteral(":"), true);
  data.deviceName = KTStrLib::recordField(nameAndTitle, 0);
  data.xTitle = KTStrLib::recordField(nameAndTitle, 1);
  data.seriesNames = header;
  records.removeFirst();
  data.dataRecords = std::move(records);
  return data;
}
