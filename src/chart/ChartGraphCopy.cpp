/*
 * Builds a second graph by copying settings one at a time, with plots that read their points from
 * a table stored beside the graph instead of from the original's data source. One shared
 * allocation holds the table and the graph, and the returned pointer refers to the graph inside it
 * while keeping both alive. Plots are copied before the legend, because legend entries are looked
 * up among the plots already copied.
 */
#include "chart/ChartGraphCopy.h"

#include "chart/ChartAnnotation.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartScatterDataSource.h"
#include "chart/ChartScatterPlot.h"

#include <QHash>

namespace {

// The copied plots' records, as the originals held them when copied.
struct Records : ChartScatterDataSource {
  // Keyed by the address of the copied plot, not of the original, so a lookup with an original
  // plot finds nothing.
  QHash<const ChartScatterPlot*, QList<QPointF>> of;

  // A plot that is not in the table counts as having no records, since value() then returns an
  // empty list.
  std::size_t numberOfRecordsForPlot(const ChartScatterPlot& plot) override {
    return std::size_t(of.value(&plot).size());
  }
  double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                       std::size_t index) override {
    // An unknown plot or an index past the end gives (0, 0), because both value() calls fall back
    // to a default instead of asserting. The list taken from the hash shares its points, so
    // reading one number does not copy them all.
    const QPointF p = of.value(&plot).value(qsizetype(index));
    return field == ChartScatterField::X ? p.x() : p.y();
  }
};

// The plots refer to the records: the graph goes first.
struct Copy {
  Records records;
  ChartGraph graph;
};

// Goes setter by setter, so a new axis property stays out of the copy until it is added here too.
void copyAxis(const ChartAxis& from, ChartAxis& to) {
  to.setTitle(from.title());
  to.setTitleOffset(from.titleOffset());
  to.setTitleLocation(from.titleLocation());
  to.setTitleTextStyle(from.titleTextStyle());
  to.setLabelOffset(from.labelOffset());
  to.setLabelTextStyle(from.labelTextStyle());
  // The copy may be drawn on another thread than the original.
  if (const auto& formatter = from.labelFormatter()) to.setLabelFormatter(formatter->clone());
  to.setLabelingPolicy(from.labelingPolicy());
  to.setMajorIntervalLength(from.majorIntervalLength());
  to.setMinorTicksPerInterval(from.minorTicksPerInterval());
  to.setAxisLineStyle(from.axisLineStyle());
  to.setMajorTickLineStyle(from.majorTickLineStyle());
  to.setMinorTickLineStyle(from.minorTickLineStyle());
  to.setMajorTickLength(from.majorTickLength());
  to.setMinorTickLength(from.minorTickLength());
  to.setMajorGridLineStyle(from.majorGridLineStyle());
}

// `records` must already be at its final address and must outlive the plot, which is given a plain
// pointer to it.
std::shared_ptr<ChartScatterPlot> copyPlot(const ChartScatterPlot& from, Records& records) {
  auto to = std::make_shared<ChartScatterPlot>();
  to->setIdentifier(from.identifier());
  to->setTitle(from.title());
  to->setFrame(from.frame());
  to->setDataLineStyle(from.dataLineStyle());
  to->setInterpolation(from.interpolation());
  to->setPlotSymbol(from.plotSymbol());
  to->setHidden(from.isHidden());
  // Shared with the original's until it reloads them.
  records.of.insert(to.get(), from.records());
  // Set after the insert, so that the table can already answer for this plot when the plot learns
  // of its source.
  to->setDataSource(&records);
  return to;
}

std::shared_ptr<ChartAnnotation> copyAnnotation(const ChartAnnotation& from) {
  auto to = std::make_shared<ChartAnnotation>(from.anchorPlotPoint(), from.content());
  to->setContentAnchorPoint(from.contentAnchorPoint());
  to->setDisplacement(from.displacement());
  to->setKeepsInsidePlotArea(from.keepsInsidePlotArea());
  to->setInsideMargins(from.insideMargins());
  return to;
}

}  // namespace

std::shared_ptr<const ChartGraph> ChartGraphCopy::of(const ChartGraph& from) {
  // Allocated before any plot is copied and not moved afterwards, since the plots point into it.
  auto copy = std::make_shared<Copy>();
  ChartGraph& to = copy->graph;
  to.setBounds(from.bounds());
  to.setPadding(from.padding());
  to.setFill(from.fill());
  to.setTitle(from.title());
  to.setTitleTextStyle(from.titleTextStyle());
  to.setTitleDisplacement(from.titleDisplacement());

  const ChartPlotAreaFrame& frame = from.plotAreaFrame();
  to.plotAreaFrame().setPadding(frame.padding());
  to.plotAreaFrame().setFill(frame.fill());
  to.plotAreaFrame().setBorderLineStyle(frame.borderLineStyle());
  to.plotAreaFrame().setCornerRadius(frame.cornerRadius());
  to.plotArea().setFill(from.plotArea().fill());
  for (const std::shared_ptr<ChartAnnotation>& annotation : from.plotArea().annotations()) {
    if (annotation) to.plotArea().addAnnotation(copyAnnotation(*annotation));
  }

  to.defaultPlotSpace().setXRange(from.defaultPlotSpace().xRange());
  to.defaultPlotSpace().setYRange(from.defaultPlotSpace().yRange());
  copyAxis(from.xAxis(), to.xAxis());
  copyAxis(from.yAxis(), to.yAxis());

  // Maps each original to its copy, so that a legend entry names the very object the copied graph
  // draws and not a second copy of it.
  QHash<const ChartScatterPlot*, std::shared_ptr<ChartScatterPlot>> copied;
  copied.reserve(from.allPlots().size());
  for (const std::shared_ptr<ChartScatterPlot>& plot : from.allPlots()) {
    // The graph's plot list must hold no null, as each entry is dereferenced here.
    const std::shared_ptr<ChartScatterPlot> c = copyPlot(*plot, copy->records);
    copied.insert(plot.get(), c);
    to.addPlot(c);
  }

  if (const std::shared_ptr<ChartLegend>& legend = from.legend()) {
    QList<std::shared_ptr<ChartScatterPlot>> entries;
    entries.reserve(legend->plots().size());
    for (const std::shared_ptr<ChartScatterPlot>& plot : legend->plots()) {
      // A legend may name a plot that the graph does not draw.
      std::shared_ptr<ChartScatterPlot> c = plot ? copied.value(plot.get()) : nullptr;
      // Such a plot gets its own records in the table but is not added to `copied`, so one named
      // twice becomes two copies.
      if (plot && !c) c = copyPlot(*plot, copy->records);
      // A null entry stays null and keeps its place, so that the copied legend has the same number
      // of entries and the same grid.
      entries << c;
    }
    auto l = std::make_shared<ChartLegend>(entries);
    l->setTextStyle(legend->textStyle());
    l->setBorderLineStyle(legend->borderLineStyle());
    l->setFill(legend->fill());
    l->setCornerRadius(legend->cornerRadius());
    l->setNumberOfRows(legend->numberOfRows());
    l->setSwatchSize(legend->swatchSize());
    l->setRowMargin(legend->rowMargin());
    l->setColumnMargin(legend->columnMargin());
    l->setPadding(legend->padding());
    l->setTitleOffset(legend->titleOffset());
    to.setLegend(l);
  }
  to.setLegendAnchor(from.legendAnchor());
  to.setLegendDisplacement(from.legendDisplacement());
  // Shares ownership of the whole Copy while pointing at its graph: releasing the last pointer
  // destroys the records along with the graph.
  return std::shared_ptr<const ChartGraph>(copy, &copy->graph);
}
