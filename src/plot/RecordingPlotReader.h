#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "plot/RecordSpanReader.h"

// What a recording file gives its plot: the separators named by the header's tag, the device name
// and x title of the header's first field, the series names and the data records.
struct RecordingPlotData {
  // The header and at least three data records, and a header of at least two fields.
  bool plottable = false;
  QString recordSeparator;
  QString fieldSeparator;
  QString deviceName;
  QString xTitle;
  QStringList seriesNames;
  // The data records (the header removed), fields trimmed of spaces, split when asked for; empty
  // unless plottable.
  RecordSpanReader dataRecords;
};

// Reads recording files (Mac OS Roman text) for their plot.
class RecordingPlotReader {
 public:
  // A file that cannot be read counts as empty and is not plottable.
  static RecordingPlotData read(const QUrl& file);

  // The separators of a header's tag text (" 0A,09"): record separator first, field separator a
  // tab unless a second code names one.
  static void separatorsFromTag(const QString& tag, QString& recordSeparator,
                                QString& fieldSeparator);

  // When the header has more fields than the first data record, the device name held the field
  // separator: the surplus leading fields are joined back into the first one.
  static void rejoinDeviceName(QStringList& header, const QStringList& firstData,
                               const QString& fieldSeparator);
};
