// A recording file as a plot window reads it, with the whole input as the file's bytes: the
// header's separator codes, device name and columns, the records split lazily, the dates
// recognised, the points loaded and thinned. A file that cannot be plotted may take no more than
// about two and a half times its size while it is read. One plot controller with its window serves
// every input, as a window that plots one file after another.
#include <QTemporaryDir>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzProgram.h"
#include "HeapPeak.h"
#include "plot/RecordingPlotReader.h"
#include "plot/VORNTempPlotter.h"

namespace {

QString path;
VORNTempPlotter* plotter = nullptr;
constexpr double kReadSlack = 64 * 1024;

void setUp() {
  static QTemporaryDir dir;
  path = dir.filePath(QStringLiteral("recording.xls"));
  plotter = new VORNTempPlotter;
  // The window's interface file prepares the point lists that a reading fills.
  plotter->window();
}

void runOne(FuzzInput& input) {
  input.writeTo(path);
  const QUrl url = QUrl::fromLocalFile(path);
  std::optional<HeapPeak> heap(std::in_place);
  RecordingPlotData read = RecordingPlotReader::read(url);
  // A file that cannot be plotted is never split into its fields: reading it costs about its
  // own size (the slack covers the buffers of a small file).
  const std::size_t peak = heap->bytes();
  heap.reset();
  if (!read.plottable && double(peak) > 2.5 * double(input.size()) + kReadSlack)
    qFatal("reading %zu bytes that cannot be plotted took %zu bytes", input.size(), peak);
  if (read.plottable) read.dataRecords.records();
  plotter->readPlotData(url);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp, FuzzApplication::Kind::Widgets);
