// Printing and exporting charts of very many series, drawn in steps on a thread of their own:
//
//   chart_output [folder]    writes the recordings into the folder (default: the temporary folder)
//
// For 10 000 and 50 000 series of 36 records each, opened as a plot window (offscreen), it prints
// one line each, every figure from a process of its own:
//   png_ms, pdf_ms    from the start of the output to the file's bytes
//   longest_png_ms, longest_pdf_ms
//                     the longest the event loop waited between two of its turns meanwhile, the
//                     last step included: how long readings and D-Bus calls can be held
//   cancel_ms         giving up a PDF halfway (the job's destruction, not its thread's stop)
//   peak_mb           the peak resident memory at the end

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchProcess.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartOutputJob.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/VORNTempPlotter.h"

namespace {

using bench::msSince;
using bench::peakResidentMB;
using bench::runChild;

constexpr int kRecords = 36;

bool writeRecording(const QString& path, int series) {
  std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!f) return false;
  std::fputs("Lab<sepcodes 0A,09>:Date_Time", f);
  for (int s = 0; s < series; ++s) std::fprintf(f, "\tS%d", s);
  for (int r = 0; r < kRecords; ++r) {
    std::fprintf(f, "\n06/04/2019 10:00:%02d", r);
    for (int s = 0; s < series; ++s) std::fprintf(f, "\t%d", (s + r) % 50);
  }
  std::fputc('\n', f);
  return std::fclose(f) == 0;
}

// Runs `job` to its end; answers its time and the longest wait between turns of the loop.
std::pair<double, double> run(std::unique_ptr<ChartOutputJob> job) {
  const auto start = std::chrono::steady_clock::now();
  QElapsedTimer sinceTurn;
  sinceTurn.start();
  qint64 longest = 0;
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout,
                   [&] { longest = std::max(longest, sinceTurn.restart()); });
  turn.start();
  while (!job->isComplete()) QCoreApplication::processEvents();
  longest = std::max(longest, sinceTurn.elapsed());
  return {msSince(start), double(longest)};
}

int outputRun(const QString& path) {
  const std::shared_ptr<VORNTempPlotter> plotter =
      VORNTempPlotter::initWithDataFile(QUrl::fromLocalFile(path), QStringLiteral("VORN Plot - 1"));
  auto* view = plotter->window()->findChild<ChartHostingView*>(QStringLiteral("graphView"));
  if (!view) return 1;
  while (view->chartRenderCount() < 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const ChartGraph& graph = *plotter->chartGraph();
  const auto [pngMs, longestPng] = run(ChartOutputJob::image(graph, [](const QImage&) {}));
  const auto [pdfMs, longestPdf] = run(ChartOutputJob::pdf(graph, [](const QByteArray&) {}));
  double progress = 0;
  auto half = ChartOutputJob::pdf(graph, [](const QByteArray&) {});
  half->setProgressCallback([&](double fraction) { progress = fraction; });
  while (progress < 0.5) QCoreApplication::processEvents();
  const auto start = std::chrono::steady_clock::now();
  half.reset();
  const double cancelMs = msSince(start);
  std::printf("%.0f %.0f %.0f %.0f %.0f %.1f\n", pngMs, longestPng, pdfMs, longestPdf, cancelMs,
              peakResidentMB());
  plotter->closePlot();
  // Ends as the application does: the loop's end waits for the cancelled drawing's thread.
  QTimer::singleShot(0, &QCoreApplication::quit);
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  bench::setUpProcess();
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args.at(1) == QLatin1String("--output")) return outputRun(args.at(2));

  QTemporaryDir temporary;
  const QString folder = args.size() > 1 ? args.at(1) : temporary.path();
  for (const int series : {10000, 50000}) {
    const QString path = QDir(folder).filePath(QStringLiteral("chart_output_%1.txt").arg(series));
    if (!writeRecording(path, series)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    const std::vector<double> f =
        runChild(app.applicationFilePath(), {QStringLiteral("--output"), path});
    QFile::remove(path);
    if (f.size() < 6) {
      std::fprintf(stderr, "a run of %d series failed\n", series);
      return 1;
    }
    std::printf(
        "series=%d png_ms=%.0f longest_png_ms=%.0f pdf_ms=%.0f longest_pdf_ms=%.0f cancel_ms=%.0f "
        "peak_mb=%.1f\n",
        series, f[0], f[1], f[2], f[3], f[4], f[5]);
    std::fflush(stdout);
  }
  return 0;
}
