// Charts of very many series, built, drawn, opened and resized:
//
//   chart_series [folder]    writes the recordings into the folder (default: the temporary folder)
//
// For 10 000 and 100 000 series it prints one line each, every figure from a process of its own:
//   build_ms        the scatter plots added to a graph of the chart layer and given a legend
//   draw_ms         one render of that graph at 960 x 592
//   open_ms         a recording of that many columns and four lines opened as a plot window, up
//                   to the end of its first paint (under the offscreen platform)
//   peak_mb         the peak resident memory after that first paint
//   resize_peak_mb  the peak resident memory after the window was resized through five sizes,
//                   each drawn
// and then the ratios of the figures at 100 000 to those at 10 000: about 10 when building,
// drawing and opening are linear in the number of series.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchProcess.h"
#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLegend.h"
#include "chart/ChartScatterDataSource.h"
#include "chart/ChartScatterPlot.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/VORNTempPlotter.h"

namespace {

using bench::msSince;
using bench::peakResidentMB;
using bench::runChild;

constexpr int kRecords = 4;

// Four records per series, values between 0 and 49 as in a wide recording.
struct Records : ChartScatterDataSource {
  std::size_t numberOfRecordsForPlot(const ChartScatterPlot&) override { return kRecords; }
  double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                       std::size_t index) override {
    if (field == ChartScatterField::X) return double(index);
    return double((plot.identifier().toLongLong() + qint64(index)) % 50);
  }
};

// The chart layer alone: build and one render.
int chartRun(int series) {
  Records records;
  auto start = std::chrono::steady_clock::now();
  ChartGraph graph(QRectF(0, 0, 960, 592));
  graph.applyPlainWhiteTheme();
  graph.defaultPlotSpace().setXRange({0, kRecords - 1});
  graph.defaultPlotSpace().setYRange({0, 50});
  for (int i = 0; i < series; ++i) {
    auto plot = std::make_shared<ChartScatterPlot>();
    plot->setIdentifier(i);
    plot->setTitle(QStringLiteral("S%1").arg(i));
    plot->setDataSource(&records);
    graph.addPlot(plot);
  }
  auto legend = std::make_shared<ChartLegend>(graph.allPlots());
  legend->setNumberOfRows(1);
  graph.setLegend(legend);
  graph.setLegendAnchor(1);
  const double buildMs = msSince(start);
  QImage image(960, 592, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  start = std::chrono::steady_clock::now();
  graph.renderInto(image, QRectF(0, 0, 960, 592), QSizeF(960, 592));
  const double drawMs = msSince(start);
  std::printf("%.1f %.1f\n", buildMs, drawMs);
  return 0;
}

bool writeRecording(const QString& path, int series) {
  std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!f) return false;
  std::fputs("Lab<sepcodes 0A,09>:Date_Time", f);
  for (int s = 0; s < series; ++s) std::fprintf(f, "\tS%d", s);
  std::fputc('\n', f);
  for (int r = 0; r < kRecords; ++r) {
    std::fprintf(f, "06/04/2019 10:00:%02d", r);
    for (int s = 0; s < series; ++s) std::fprintf(f, "\t%d", (s + r) % 50);
    std::fputc('\n', f);
  }
  return std::fclose(f) == 0;
}

void processUntilRendered(const ChartHostingView& view, quint64 renders) {
  QElapsedTimer timer;
  timer.start();
  while (view.chartRenderCount() < renders && timer.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The plot window: open, first paint, then resized and drawn at each size.
int windowRun(const QString& path) {
  const auto start = std::chrono::steady_clock::now();
  const std::shared_ptr<VORNTempPlotter> plotter =
      VORNTempPlotter::initWithDataFile(QUrl::fromLocalFile(path), QStringLiteral("VORN Plot - 1"));
  auto* view = plotter->window()->findChild<ChartHostingView*>(QStringLiteral("graphView"));
  if (!view) return 1;
  processUntilRendered(*view, 1);
  const double openMs = msSince(start);
  const double peak = peakResidentMB();
  for (const QSize size :
       {QSize(1200, 900), QSize(700, 500), QSize(1600, 1000), QSize(900, 700), QSize(1280, 800)}) {
    const quint64 before = view->chartRenderCount();
    plotter->window()->resize(size);
    processUntilRendered(*view, before + 1);
  }
  std::printf("%.1f %.1f %.1f\n", openMs, peak, peakResidentMB());
  plotter->closePlot();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::setUpProcess();
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args.at(1) == QLatin1String("--chart"))
    return chartRun(args.at(2).toInt());
  if (args.size() == 3 && args.at(1) == QLatin1String("--window")) return windowRun(args.at(2));

  QTemporaryDir temporary;
  const QString folder = args.size() > 1 ? args.at(1) : temporary.path();
  std::vector<std::vector<double>> rows;
  for (const int series : {10000, 100000}) {
    const QString path = QDir(folder).filePath(QStringLiteral("chart_series_%1.txt").arg(series));
    if (!writeRecording(path, series)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    const std::vector<double> chart =
        runChild(app.applicationFilePath(), {QStringLiteral("--chart"), QString::number(series)});
    const std::vector<double> window =
        runChild(app.applicationFilePath(), {QStringLiteral("--window"), path});
    QFile::remove(path);
    if (chart.size() < 2 || window.size() < 3) {
      std::fprintf(stderr, "a run of %d series failed\n", series);
      return 1;
    }
    std::printf(
        "series=%d build_ms=%.1f draw_ms=%.1f open_ms=%.1f peak_mb=%.1f "
        "resize_peak_mb=%.1f\n",
        series, chart[0], chart[1], window[0], window[1], window[2]);
    std::fflush(stdout);
    rows.push_back({chart[0], chart[1], window[0]});
  }
  std::printf("ratio build=%.1f draw=%.1f open=%.1f\n", rows[1][0] / rows[0][0],
              rows[1][1] / rows[0][1], rows[1][2] / rows[0][2]);
  return 0;
}
