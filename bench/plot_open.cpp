// Opening a recording plot, timed against a plain C++ pass over the same file (read the bytes,
// find the line starts, keep every stride-th line as thinning would, parse the kept lines'
// numbers), and drawing it in a shown plot window:
//
//   plot_open [folder]    writes the files into the folder (default: the temporary folder)
//
// For 100 k, 1 M and 5 M generated lines it prints one line each, every figure the median of
// kRuns runs, each run in a process of its own (so each peak is that run's alone):
//   plain_ms        the plain pass
//   open_ms         the shipped reading (VORNTempPlotter::readRecording into the window-free plot
//                   data) up to the loaded points
//   first_paint_ms  from the start of reading to the end of the first paint of the shown window
//   paints          the chart renders of the hosting view until the window has been idle a while
//   redraw_ms       a full redraw of the shown chart (marked for display, then repainted)
//   zoom_redraw_ms  a zoom box dragged over the middle third of the view, then its redraw
//   floor_ms        the kept points of every series, and nothing else, stroked as the renderer
//                   strokes data lines, with the same pens, on one painter, into an image of the
//                   view's size
//   drag_ms         one pointer move while a zoom box is dragged, up to the end of its paint
//   peak_mb         the run's peak resident memory
// The windows are shown under the offscreen platform.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLineStroker.h"
#include "chart/ChartPlotSpace.h"
#include "chart/ChartScatterPlot.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/Thinning.h"
#include "plot/VORNTempPlotter.h"
#include "plot/XYPlotData.h"

namespace {

constexpr qint64 kMaxObs = XYPlotData::kMaxObservations;
constexpr int kRuns = 3;
// The window counts as idle once it has drawn nothing for this long.
constexpr int kIdleMs = 500;

// A recording in the writer's factory format: LF and tab, all five columns, "%1.4f" values.
bool writeRecording(const QString& path, long lines) {
  std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!f) return false;
  std::fputs("VORNName<sepcodes 0A,09>:Date_Time\tTempC\tTempF\tDewPtC\tDewPtF\tRelHum%\n", f);
  std::tm start{};
  start.tm_year = 2026 - 1900;
  start.tm_mon = 2;
  start.tm_mday = 1;
  start.tm_hour = 8;
  const std::time_t t0 = timegm(&start);
  for (long i = 0; i < lines; ++i) {
    const std::time_t t = t0 + i * 15;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // A daily cycle on a slow drift, as a room's temperature and humidity go.
    const double day = 2 * M_PI * double(i) / 5760.0;
    const double c = 21.5 + 3 * std::sin(day) + 2 * std::sin(day / 90.0);
    const double rh = 45 + 10 * std::cos(day) - 5 * std::sin(day / 90.0);
    const double dp = c - (100 - rh) / 5;
    std::fprintf(f, "%02d/%02d/%04d %02d:%02d:%02d\t%1.4f\t%1.4f\t%1.4f\t%1.4f\t%1.4f\n",
                 tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, c,
                 c * 9 / 5 + 32, dp, dp * 9 / 5 + 32, rh);
  }
  return std::fclose(f) == 0;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The plain pass: bytes, line starts, every stride-th line and the last, their numbers parsed.
double baselinePass(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::vector<char> bytes(std::size_t(std::max(size, 0L)));
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  bytes.resize(got);

  std::vector<std::size_t> starts;
  const char* data = bytes.data();
  const char* end = data + bytes.size();
  for (const char* p = data; p < end;) {
    starts.push_back(std::size_t(p - data));
    const void* nl = std::memchr(p, '\n', std::size_t(end - p));
    p = nl ? static_cast<const char*>(nl) + 1 : end;
  }
  const long records = long(starts.size()) - 1;  // after the header
  const Thinning thinning(records, kMaxObs);
  double checksum = 0;
  for (qsizetype k = 0; k < thinning.size(); ++k) {
    const std::size_t at = starts[std::size_t(thinning.index(k)) + 1];
    const char* p = data + at;
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    if (!lineEnd) lineEnd = end;
    int date[6] = {};
    for (int& part : date) {
      const auto r = std::from_chars(p, lineEnd, part);
      p = r.ptr + 1;
    }
    std::tm tm{};
    tm.tm_mon = date[0] - 1;
    tm.tm_mday = date[1];
    tm.tm_year = date[2] - 1900;
    tm.tm_hour = date[3];
    tm.tm_min = date[4];
    tm.tm_sec = date[5];
    tm.tm_isdst = -1;
    checksum += double(std::mktime(&tm));
    --p;
    while (p < lineEnd) {
      double value = 0;
      const auto r = std::from_chars(p + 1, lineEnd, value);
      checksum += value;
      p = r.ptr;
    }
  }
  return checksum;
}

// Runs the event loop until the view has drawn at least `renders` times, or `limitMs` passed.
void processUntilRendered(const ChartHostingView& view, quint64 renders, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (view.chartRenderCount() < renders && timer.elapsed() < limitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the event loop until the view has drawn nothing for kIdleMs (at most 10 s).
void processUntilIdle(const ChartHostingView& view) {
  QElapsedTimer total;
  total.start();
  QElapsedTimer quiet;
  quiet.start();
  quint64 seen = view.chartRenderCount();
  while (quiet.elapsed() < kIdleMs && total.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (view.chartRenderCount() != seen) {
      seen = view.chartRenderCount();
      quiet.restart();
    }
  }
}

// The kept points of every plot mapped as the renderer maps them at the view's size, stroked by
// the renderer's line stroker with the plot's pen, clipped to the plot area.
double floorPass(VORNTempPlotter& plotter, QSize size) {
  const std::shared_ptr<ChartGraph>& graph = plotter.chartGraph();
  const ChartPlotSpace& space = graph->defaultPlotSpace();
  const QRectF area = graph->layout(QSizeF(size)).plotArea;  // y upwards
  const ChartScaleMap x = space.xScaleMap(area.width());
  const ChartScaleMap y = space.yScaleMap(area.height());
  const double height = size.height();
  const QRectF clip(area.x(), height - area.y() - area.height(), area.width(), area.height());
  std::vector<std::pair<QPen, QList<QPointF>>> lines;
  for (const std::shared_ptr<ChartScatterPlot>& plot : graph->allPlots()) {
    if (!plot->dataLineStyle()) continue;
    QList<QPointF> line;
    const std::size_t count = plotter.numberOfRecordsForPlot(*plot);
    line.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i) {
      const double px = plotter.numberForPlot(*plot, ChartScatterField::X, i);
      const double py = plotter.numberForPlot(*plot, ChartScatterField::Y, i);
      line << QPointF(area.x() + x.transform(px), height - area.y() - y.transform(py));
    }
    lines.emplace_back(plot->dataLineStyle()->pen(), std::move(line));
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  const auto start = std::chrono::steady_clock::now();
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  {
    ChartLineStroker stroker(painter, clip);
    for (const auto& [pen, line] : lines) stroker.stroke(line, pen);
  }
  painter.end();
  return bench::msSince(start);
}

// Pointer moves of one zoom box drag, each timed up to the end of the paint it asks for.
constexpr int kDragMoves = 40;

// The median cost of one pointer move while a zoom box is dragged from one third of the view
// toward its far corner, through the plot space's pointer callbacks as the zoom figure goes. The
// box is released where it was pressed, so the drag zooms nothing.
double dragPass(VORNTempPlotter& plotter, ChartHostingView& view) {
  const QSizeF size = view.size();
  const QPointF from = view.graphPoint(QPointF(size.width() / 3, size.height() / 3));
  ChartPlotSpace& space = plotter.chartGraph()->defaultPlotSpace();
  plotter.shouldHandlePointingDeviceDownEvent(space, {}, from);
  QCoreApplication::processEvents();
  std::vector<double> moves;
  for (int i = 1; i <= kDragMoves; ++i) {
    const double along = 1.0 / 3 + double(i) / kDragMoves / 2;
    const QPointF to = view.graphPoint(QPointF(size.width() * along, size.height() * along));
    const auto start = std::chrono::steady_clock::now();
    plotter.shouldHandlePointingDeviceDraggedEvent(space, {}, to);
    QCoreApplication::processEvents();
    moves.push_back(bench::msSince(start));
  }
  plotter.shouldHandlePointingDeviceUpEvent(space, {}, from);
  QCoreApplication::processEvents();
  return median(moves);
}

// One run of the plot in this process; prints its figures in the order of the summary line.
int plotRun(const QString& path) {
  const QUrl url = QUrl::fromLocalFile(path);
  double check = 0;
  auto start = std::chrono::steady_clock::now();
  {
    XYPlotData data;
    VORNTempPlotter::readRecording(url, data);
    check += double(data.maxPoints());
  }
  const double openMs = bench::msSince(start);

  start = std::chrono::steady_clock::now();
  const std::shared_ptr<VORNTempPlotter> plotter =
      VORNTempPlotter::initWithDataFile(url, QStringLiteral("VORN Plot - 1"));
  // Found by its name in the interface file: with no meta-object of its own, the hosting view's
  // type alone would match any widget.
  auto* view = plotter->window()->findChild<ChartHostingView*>(QStringLiteral("graphView"));
  if (!view) return 1;
  processUntilRendered(*view, 1, 60000);
  const double firstPaintMs = bench::msSince(start);
  processUntilIdle(*view);
  const quint64 paints = view->chartRenderCount();

  std::vector<double> redraws;
  for (int i = 0; i < kRuns; ++i) {
    const quint64 before = view->chartRenderCount();
    start = std::chrono::steady_clock::now();
    plotter->chartGraph()->setNeedsDisplay();
    view->repaint();
    redraws.push_back(bench::msSince(start));
    if (view->chartRenderCount() == before) std::fprintf(stderr, "the redraw drew nothing\n");
  }
  std::vector<double> floors;
  for (int i = 0; i < kRuns; ++i) floors.push_back(floorPass(*plotter, view->size()));
  const quint64 rendersBeforeDrag = view->chartRenderCount();
  const double dragMs = dragPass(*plotter, *view);
  if (view->chartRenderCount() != rendersBeforeDrag)
    std::fprintf(stderr, "the drag rendered the chart again\n");

  // The zoom box dragged from one third to two thirds of the view, both ways, through the plot
  // space's pointer callbacks (a press on the view itself would select a point symbol there).
  const QSizeF size = view->size();
  const QPointF from = view->graphPoint(QPointF(size.width() / 3, size.height() / 3));
  const QPointF to = view->graphPoint(QPointF(2 * size.width() / 3, 2 * size.height() / 3));
  ChartPlotSpace& space = plotter->chartGraph()->defaultPlotSpace();
  const double xBefore = space.xRange().length();
  start = std::chrono::steady_clock::now();
  plotter->shouldHandlePointingDeviceDownEvent(space, {}, from);
  plotter->shouldHandlePointingDeviceDraggedEvent(space, {}, to);
  plotter->shouldHandlePointingDeviceUpEvent(space, {}, to);
  view->repaint();
  const double zoomMs = bench::msSince(start);
  if (plotter->chartGraph()->defaultPlotSpace().xRange().length() >= xBefore)
    std::fprintf(stderr, "the zoom box did not zoom in\n");

  plotter->closePlot();
  std::printf("%.3f %.3f %llu %.3f %.3f %.3f %.1f %.0f %.3f\n", openMs, firstPaintMs,
              static_cast<unsigned long long>(paints), median(redraws), zoomMs, median(floors),
              bench::peakResidentMB(), check, dragMs);
  return 0;
}

int plainRun(const QString& path) {
  const auto start = std::chrono::steady_clock::now();
  const double check = baselinePass(path.toStdString());
  std::printf("%.3f %.0f\n", bench::msSince(start), check);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::setUpProcess();
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args.at(1) == QLatin1String("--plain")) return plainRun(args.at(2));
  if (args.size() == 3 && args.at(1) == QLatin1String("--plot")) return plotRun(args.at(2));

  QTemporaryDir temporary;
  const QString folder = args.size() > 1 ? args.at(1) : temporary.path();
  for (const long lines : {100000L, 1000000L, 5000000L}) {
    const QString path = QDir(folder).filePath(QStringLiteral("plot_open_%1.txt").arg(lines));
    if (!writeRecording(path, lines)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    const double fileMB = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::vector<double> plain;
    std::vector<std::vector<double>> plot(9);
    for (int run = 0; run < kRuns; ++run) {
      const std::vector<double> p = bench::runChild(app.applicationFilePath(), {"--plain", path});
      const std::vector<double> f = bench::runChild(app.applicationFilePath(), {"--plot", path});
      if (p.empty() || f.size() < plot.size()) {
        std::fprintf(stderr, "a run of %ld lines failed\n", lines);
        return 1;
      }
      plain.push_back(p[0]);
      for (std::size_t k = 0; k < plot.size(); ++k) plot[k].push_back(f[k]);
    }
    std::printf(
        "lines=%ld file_mb=%.1f plain_ms=%.1f open_ms=%.1f first_paint_ms=%.1f paints=%.0f "
        "redraw_ms=%.1f zoom_redraw_ms=%.1f floor_ms=%.1f peak_mb=%.1f drag_ms=%.2f\n",
        lines, fileMB, median(plain), median(plot[0]), median(plot[1]), median(plot[2]),
        median(plot[3]), median(plot[4]), median(plot[5]), median(plot[6]), median(plot[8]));
    std::fflush(stdout);
    QFile::remove(path);
  }
  return 0;
}
