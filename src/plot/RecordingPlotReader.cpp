#include "plot/RecordingPlotReader.h"

#include "ext/Records.h"
#include "plot/RecordingText.h"
#include "recording/RecordingFormat.h"

namespace {

// Characters between "<sepcodes" and ">": two separators' hexadecimal codes and a comma.
constexpr qsizetype kMaxTagLength = 4096;

}  // namespace

void RecordingPlotReader::rejoinDeviceName(QStringList& header, const QString& fieldSeparator) {
  qsizetype last = 0;
  while (last < header.size() && !header.at(last).contains(RecordingFormat::kNameTitleSeparator))
    ++last;
  if (last == 0 || last == header.size()) return;
  const QString first = header.mid(0, last + 1).join(fieldSeparator);
  header.remove(0, last + 1);
  header.prepend(first);
}

RecordingPlotData RecordingPlotReader::read(const QUrl& file) {
  RecordingPlotData data;
  // Size and kind are looked at before anything is read: a pipe, a device or a file over the
  // limit is refused at once, and nothing else reads the file a second time.
  RecordingText text =
      file.isLocalFile() ? RecordingText::fromFile(file.toLocalFile()) : RecordingText();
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
  QStringList header = records.record(0);
  rejoinDeviceName(header, data.fieldSeparator);
  data.plottable = header.size() >= 2;
  if (!data.plottable) return data;

  const QStringList nameAndTitle = KTStrLib::allocRecord(
      header.takeFirst(), QString(RecordingFormat::kNameTitleSeparator), true);
  data.deviceName = KTStrLib::recordField(nameAndTitle, 0);
  data.xTitle = KTStrLib::recordField(nameAndTitle, 1);
  data.seriesNames = header;
  records.removeFirst();
  data.dataRecords = std::move(records);
  return data;
}
