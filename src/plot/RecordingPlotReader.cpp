#include "plot/RecordingPlotReader.h"

#include <QFile>

#include "ext/Files.h"
#include "ext/Records.h"
#include "ext/Regex.h"
#include "ext/Text.h"
#include "platform/text/MacRoman.h"

namespace {

QString readMacRoman(const QUrl& file) {
  QFile input(file.toLocalFile());
  if (!input.open(QIODevice::ReadOnly)) return QString();
  return MacRoman::decode(input.readAll());
}

}  // namespace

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
  QString text = readMacRoman(file);

  const QString tag = KTStrLib::stringBetweenBrackets(text, QStringLiteral("<sepcodes"),
                                                      QStringLiteral(">"), kTrimNone, QString());
  if (!tag.isEmpty()) {
    separatorsFromTag(tag, data.recordSeparator, data.fieldSeparator);
    text = KTStrLib::searchAndReplaceGrep(text, QStringLiteral("<sepcodes[ ,A-Za-z0-9]*>"),
                                          QString(), 0, true, false, false)
               .value_or(text);
  } else {
    data.recordSeparator = KTStrLib::lineEndingOfFileSystemItem(file);
    data.fieldSeparator = QStringLiteral("\t");
  }

  QList<QStringList> records =
      KTStrLib::allocDatabase(text, data.fieldSeparator, data.recordSeparator, true);
  if (records.size() >= 2) rejoinDeviceName(records.first(), records.at(1), data.fieldSeparator);
  data.plottable = records.size() >= 4 && records.first().size() >= 2;
  if (!data.plottable) return data;

  QStringList header = records.takeFirst();
  const QStringList nameAndTitle =
      KTStrLib::allocRecord(header.takeFirst(), QStringLiteral(":"), true);
  data.deviceName = KTStrLib::recordField(nameAndTitle, 0);
  data.xTitle = KTStrLib::recordField(nameAndTitle, 1);
  data.seriesNames = header;
  data.dataRecords = std::move(records);
  return data;
}
