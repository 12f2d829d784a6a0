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
  // A file that cannot be read, or not held in memory, counts as empty and is not plottable.
  static RecordingPlotData read(const QUrl& file);

  // A device name holding the field separator splits the header's first field: the leading
  // fields up to the first one with the colon before the x title are joined back into one. With
  // no such field nothing is joined; the data lines' field counts say nothing, since a resumed
  // recording may append fewer columns than its header names.
  static void rejoinDeviceName(QStringList& header, const QString& fieldSeparator);
};
