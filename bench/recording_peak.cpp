// Peak memory and time of reading one recording file as its plot does, up to the loaded points:
//
//   recording_peak FILE...    one line per file: bytes, plottable, milliseconds, peak resident MB
//
// Each file is read in a process of its own, so each peak is that file's alone.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <chrono>
#include <cstdio>

#include "plot/VORNTempPlotter.h"
#include "plot/XYPlotData.h"

namespace {

double peakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

int readOne(const QString& path) {
  const auto start = std::chrono::steady_clock::now();
  XYPlotData plot;
  const bool loaded = VORNTempPlotter::readRecording(QUrl::fromLocalFile(path), plot);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("%s bytes=%lld plottable=%d ms=%.0f peak_mb=%.1f\n", qPrintable(path),
              QFileInfo(path).size(), int(loaded), took.count(), peakResidentMB());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args.at(1) == "--one") return readOne(args.at(2));
  for (const QString& path : args.mid(1)) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(app.applicationFilePath(), {"--one", path});
    process.waitForFinished(-1);
  }
  return 0;
}
