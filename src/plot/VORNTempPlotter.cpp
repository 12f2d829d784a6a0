/*
 * Opens one recording as a chart window. initWithDataFile loads the data first and then sets up
 * graph, axes, scatter plots and legend, while readRecording does the reading against plain plot
 * data and so also works without a window. A failed reading is reported by false and by the
 * good-plot flag, and the window is still shown. The y-axis title follows whichever series are
 * visible at the time of the call.
 */
#include "plot/VORNTempPlotter.h"

#include <new>

#include "chart/ChartGraph.h"
#include "chart/ChartScatterPlot.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/RecordingPlotReader.h"
#include "plot/RecordingYAxisTitle.h"

VORNTempPlotter::VORNTempPlotter(QObject* parent) : ZRK_XYPlotter(parent) {}

std::unique_ptr<VORNTempPlotter> VORNTempPlotter::initWithDataFile(const QUrl& file,
                                                                   const QString& plotID) {
  auto plotter = std::make_unique<VORNTempPlotter>();
  // Asking for the window loads the interface file, which prepares the empty point lists that
  // the reading fills.
  plotter->window()->setWindowTitle(plotID);
  plotter->m_plotIdentifier = plotID;
  plotter->m_plotType = kRecordingPlot;
  // Reading can fail after the recording's own headers were set, for instance when memory runs out
  // while the points are loaded; fresh ones replace them before the chart is set up.
  if (!plotter->readPlotData(file)) plotter->m_headers = ZRK_XYPlotHeaders::init();
  plotter->setZoomAnnotation(nullptr);
  plotter->setupGraph();
  plotter->setupAxes();
  plotter->setupScatterPlots();
  plotter->setupLegend();
  plotter->PlotZoomOut();
  plotter->window()->makeKeyAndOrderFront();
  return plotter;
}

ZRK_XYPlotHeaders VORNTempPlotter::recordingHeaders(const RecordingPlotData& data) {
  return ZRK_XYPlotHeaders::initWithPlotTitle(QStringLiteral("VORN Plot: %1").arg(data.deviceName),
                                              data.xTitle, QStringLiteral("Temperature"),
                                              data.seriesNames, 0, QLatin1String(""), true, {},
                                              false, true, true);
}

ZRK_XYLegend VORNTempPlotter::recordingLegend() {
  return ZRK_XYLegend::initWithValues(
      QStringLiteral("Helvetica"), ChartColor::blackColor(), 14.0, 0, 1.5, 4.0,
      ChartColor::blueColor(), ChartColor::lightGrayColor(), false, 2, -20.0, 20.0, 0.5, 0.375);
}

bool VORNTempPlotter::readPlotData(const QUrl& url) { return readRecording(url, *this); }

bool VORNTempPlotter::readRecording(const QUrl& url, XYPlotData& plot) {
  try {
    RecordingPlotData data = RecordingPlotReader::read(url);
    plot.setGoodPlot(data.plottable);
    if (!data.plottable) return false;

    // The headers go in before the points: loading takes from them the number of series, the kind
    // of x values and the date format.
    plot.setHeaders(recordingHeaders(data));
    plot.setXylegend(recordingLegend());
    return plot.loadPlotData(data.dataRecords, true);
  } catch (const std::bad_alloc&) {
    // A recording whose description does not fit in memory opens as an empty plot.
    plot.setGoodPlot(false);
    return false;
  }
}

QString VORNTempPlotter::plotYAxisTitle() const {
  QStringList visible;
  // Without a graph the list stays empty, and so does the title.
  if (graph) {
    for (const std::shared_ptr<ChartScatterPlot>& plot : graph->allPlots())
      if (!plot->isHidden()) visible << plot->title();
  }
  return RecordingYAxisTitle::forVisibleSeries(visible);
}

void VORNTempPlotter::SetYAxisTitle() {
  if (m_plotType != kRecordingPlot || !graph) return;
  graph->yAxis().setTitle(plotYAxisTitle());
}
