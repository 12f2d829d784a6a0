// Peak memory and time of reading one recording file as its plot does, up to the loaded points:
//
//   recording_peak FILE...    one line per file: bytes, plottable, milliseconds, peak resident MB
//   recording_peak --long-field MB CHAR FILE
//                             writes a recording whose second data line is one field of MB
//                             megabytes of CHAR ("7", "x", "nul", ...), as a hostile file is
//
// Each file is read in a process of its own, so each peak is that file's alone. Run it under
// `prlimit --as=3221225472` to read as a machine with a 3 GiB address space would.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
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

int writeLongField(qint64 megabytes, const QString& character, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  const QByteArray line = "6/4/19 1:45:10 PM\t20.0\t68.0\t10.0\t50.0\t40.0\n";
  file.write("Dev<sepcodes 0A,09>:Date_Time\tTempC\tTempF\tDewPtC\tDewPtF\tRelHum%\n" + line);
  const QByteArray chunk(1 << 20, character == "nul" ? '\0' : character.at(0).toLatin1());
  for (qint64 i = 0; i < megabytes; ++i) file.write(chunk);
  file.write("\n" + line + line);
  return file.error() == QFile::NoError ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args.at(1) == "--one") return readOne(args.at(2));
  if (args.size() == 5 && args.at(1) == "--long-field" && !args.at(3).isEmpty())
    return writeLongField(args.at(2).toLongLong(), args.at(3), args.at(4));
  for (const QString& path : args.mid(1)) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(app.applicationFilePath(), {"--one", path});
    process.waitForFinished(-1);
  }
  return 0;
}
