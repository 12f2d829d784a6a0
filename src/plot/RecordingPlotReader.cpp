#include "plot/RecordingPlotReader.h"

#include <new>

#include "ext/Records.h"
#include "plot/RecordCell.h"
#include "plot/RecordingText.h"
#include "recording/RecordingFormat.h"

namespace {

// Characters between "<sepcodes" and ">": two separators' hexadecimal codes and a comma.
constexpr qsizetype kMaxTagLength = 4096;

// How many leading header fields rejoinDeviceName joins into one: through the first that holds the
// colon; 1 when the first holds it or none does.
qsizetype nameFieldCount(const QList<RecordCell>& header) {
  qsizetype last = 0;
  while (last < header.size() && !header.at(last).contains(RecordingFormat::kNameTitleSeparator))
    ++last;
  return last == 0 || last == header.size() ? 1 : last + 1;
}

RecordingPlotData readText(RecordingText text) {
  RecordingPlotData data;
  if (text.bytes().isEmpty()) return data;

  // A tag without its closing bracket runs to the end of the text; decoded and split, one that
  // long would cost several times the file. No separators the preferences hold come near it.
  const qsizetype tagLength =
      text.lengthBetween(RecordingFormat::kTagOpening, RecordingFormat::kTagClosing);
  if (tagLength > kMaxTagLength) return data;
  // Without a tag the whole text is searched once, not a second time for its text.
  const QString tag = tagLength > 0 ? text.textBetween(RecordingFormat::kTagOpening,
                                                       RecordingFormat::kTagClosing, QString())
                                    : QString();
  if (!tag.isEmpty()) {
    RecordingFormat::separatorsFromTag(tag, data.recordSeparator, data.fieldSeparator);
    text.removeSeparatorTag();
  } else {
    data.recordSeparator = text.lineEnding();
    data.fieldSeparator = RecordingFormat::kDefaultFieldSeparator;
  }

  RecordSpanReader records(text.takeBytes(), data.fieldSeparator, data.recordSeparator, true);
  // Counted before the header is split, so that a long text of one line is never split up.
  if (records.count() < 4) return data;
  // Its fields are counted before any is decoded: a header of one long field costs nothing.
  const QList<RecordCell> headerCells = records.cells(0);
  data.plottable = headerCells.size() - nameFieldCount(headerCells) + 1 >= 2;
  if (!data.plottable) return data;
  QStringList header = records.record(0);
  RecordingPlotReader::rejoinDeviceName(header, data.fieldSeparator);

  const QStringList nameAndTitle = KTStrLib::allocRecord(
      header.takeFirst(), QString(RecordingFormat::kNameTitleSeparator), true);
  data.deviceName = KTStrLib::recordField(nameAndTitle, 0);
  data.xTitle = KTStrLib::recordField(nameAndTitle, 1);
  data.seriesNames = header;
  records.removeFirst();
  data.dataRecords = std::move(records);
  return data;
}

}  // namespace

void RecordingPlotReader::rejoinDeviceName(QStringList& header, const QString& fieldSeparator) {
  const qsizetype joined = nameFieldCount(RecordCell::cellsOf(header, header.size()));
  if (joined == 1) return;
  const QString first = header.mid(0, joined).join(fieldSeparator);
  header.remove(0, joined);
  header.prepend(first);
}

RecordingPlotData RecordingPlotReader::read(const QUrl& file) {
  try {
    // Size and kind are looked at before anything is read: a pipe, a device or a file over the
    // limit is refused at once, and nothing else reads the file a second time.
    return readText(file.isLocalFile() ? RecordingText::fromFile(file.toLocalFile())
                                       : RecordingText());
  } catch (const std::bad_alloc&) {
    return RecordingPlotData();
  }
}
