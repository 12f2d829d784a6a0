/*
 * Feeds the loaded points to the chart's scatter plots and computes the data limits from the plots
 * that are not hidden. Both paths go through pointsOfPlot, which maps a plot's identifier to its
 * point list, so the limits are taken from the same values the chart is given. On destruction the
 * chart is cut loose from this object.
 */
#include "plot/ZRK_XYPlotter.h"

#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartScatterPlot.h"

ZRK_XYPlotter::ZRK_XYPlotter(QObject* parent) : QObject(parent) {}

ZRK_XYPlotter::~ZRK_XYPlotter() {
  // The chart may outlive its controller in a hosting view: it must not call back into it.
  if (!graph) return;
  graph->defaultPlotSpace().setDelegate(nullptr);
  if (graph->legend()) graph->legend()->setDelegate(nullptr);
  for (const std::shared_ptr<ChartScatterPlot>& plot : graph->allPlots()) {
    plot->setDataSource(nullptr);
    plot->setDelegate(nullptr);
  }
}

void ZRK_XYPlotter::reloadPlotLimits() {
  // The reset comes first so that hiding a series can also shrink the limits; without a chart or a
  // visible point they stay as reset.
  resetDataLimits();
  if (!graph) return;
  for (const std::shared_ptr<ChartScatterPlot>& plot : graph->allPlots()) {
    if (plot->isHidden()) continue;
    const std::size_t count = numberOfRecordsForPlot(*plot);
    for (std::size_t i = 0; i < count; ++i) {
      foldIntoDataLimits(numberForPlot(*plot, ChartScatterField::X, i),
                         numberForPlot(*plot, ChartScatterField::Y, i));
    }
  }
}

void ZRK_XYPlotter::SetYAxisTitle() {}

const QList<PointRecord>* ZRK_XYPlotter::pointsOfPlot(const ChartScatterPlot& plot) const {
  bool ok = false;
  // The identifier is the series index as text: 2 selects the third point list, while a text that
  // is no number, a negative index or one past the last list selects nothing.
  const qint64 series = plot.identifier().toLongLong(&ok);
  if (!ok || series < 0 || series >= dataPoints.size()) return nullptr;
  return &dataPoints.at(series);
}

std::size_t ZRK_XYPlotter::numberOfRecordsForPlot(const ChartScatterPlot& plot) {
  const QList<PointRecord>* points = pointsOfPlot(plot);
  return points ? std::size_t(points->size()) : 0;
}

double ZRK_XYPlotter::numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                                    std::size_t index) {
  const QList<PointRecord>* points = pointsOfPlot(plot);
  if (!points || index >= std::size_t(points->size())) return 0;
  const PointRecord& point = points->at(qsizetype(index));
  return field == ChartScatterField::X ? point.xPlotKey : point.yPlotKey;
}
