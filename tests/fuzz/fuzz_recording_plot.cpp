// A recording file opened in a plot window and drawn, with the whole input as the file's bytes:
// the reading, the loading and thinning of the points, the axis arithmetic, the graph, axes,
// scatter plots and legend, the zoom out to the data (checked: every point lies inside the chart's
// ranges), then one render of the chart into a small image, where the tick values and the series
// are made. Each input gets a plot window of its own,
// made and dropped as the plot command and the window's close do; nothing is shown on a screen.
// It is run under a memory and a per-input time limit (scripts/fuzz sets them), so a tick loop
// that never ends or a set-up that grows far beyond the file is a finding.
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzProgram.h"
#include "chart/ChartGraph.h"
#include "chart/ChartPlotSpace.h"
#include "chart/ChartScatterPlot.h"
#include "plot/VORNTempPlotter.h"

namespace {

QString path;

// Small, so the run measures the chart's own work rather than filling pixels; still wide enough
// for the plot area inside the set-up's paddings.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Zoomed out to the data, the chart's ranges hold every point that has a finite place.
void checkEveryPointShown(VORNTempPlotter& plotter, const ChartGraph& graph) {
  const ChartPlotSpace& space = graph.defaultPlotSpace();
  for (const std::shared_ptr<ChartScatterPlot>& plot : graph.allPlots()) {
    const std::size_t count = plotter.numberOfRecordsForPlot(*plot);
    for (std::size_t i = 0; i < count; ++i) {
      const double x = plotter.numberForPlot(*plot, ChartScatterField::X, i);
      const double y = plotter.numberForPlot(*plot, ChartScatterField::Y, i);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (!space.xRange().contains(x) || !space.yRange().contains(y))
        qFatal("point (%.17g, %.17g) of series %s is off the chart", x, y,
               qPrintable(plot->title()));
    }
  }
}

void setUp() {
  static QTemporaryDir dir;
  path = dir.filePath(QStringLiteral("recording.txt"));
}

void runOne(FuzzInput& input) {
  input.writeTo(path);
  std::shared_ptr<VORNTempPlotter> plotter =
      VORNTempPlotter::initWithDataFile(QUrl::fromLocalFile(path), QStringLiteral("VORN Plot - 1"));
  if (const std::shared_ptr<ChartGraph>& graph = plotter->chartGraph()) {
    checkEveryPointShown(*plotter, *graph);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    graph->renderInto(image, QRectF(0, 0, kWidth, kHeight), QSizeF(kWidth, kHeight));
  }
  plotter->closePlot();
  plotter.reset();
  // What the window and its views left for later goes now, so inputs do not pile it up.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp, FuzzApplication::Kind::Widgets);
