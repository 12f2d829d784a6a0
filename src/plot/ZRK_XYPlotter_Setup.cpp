/*
 * Builds the chart in steps: the graph with its theme and paddings, the two axes, one scatter plot
 * per graph name, and the legend. The steps share the controller's graph, header settings and axis
 * limits, and the later ones return early while there is no graph. Axes and plots are also skipped
 * without good data. The legend takes its plots from the graph, so it belongs after the scatter
 * plots. Zooming goes through applyAxisFields again, which changes only the ranges, intervals,
 * labels and title positions.
 */
#include "chart/ChartDistinctLabels.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartNumberFormatter.h"
#include "chart/ChartScatterPlot.h"
#include "plot/KTVHelpers.h"
#include "plot/ZRK_XYPlotter.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

ChartTextStyle centred(const QString& font, double size) {
  ChartTextStyle style;
  style.fontName = font;
  style.fontSize = size;
  style.color = ChartColor::blackColor();
  style.textAlignment = ChartTextAlignmentCenter;
  return style;
}

// The digit counts arrive as doubles, as the axis fields hold them, and are cut to whole numbers
// here.
std::shared_ptr<const ChartLabelFormatter> numberFormatter(double fewest, double most, int style) {
  auto formatter = std::make_shared<ChartNumberFormatter>(style);
  formatter->setMaximumFractionDigits(int(most));
  formatter->setMinimumFractionDigits(int(fewest));
  return formatter;
}

// Fraction digits beyond these tell no neighbouring doubles apart that fewer do not.
constexpr int kMostFractionDigits = 15;

// The digits of the axis arithmetic where they tell the neighbouring majors apart; else, as for a
// narrow range of large values zoomed into, the fewest more that do.
std::shared_ptr<const ChartLabelFormatter> distinctNumberFormatter(double fewest, double most,
                                                                   int style, double axisMin,
                                                                   double axisMax,
                                                                   double interval) {
  // With a most of 2 the bound is 15 - 2 + 1 = 14. The outer max keeps it at 1 or more even when
  // most is already above 15, so the plain digits are still tried.
  const qsizetype more = ChartDistinctLabels::firstTellingApart(
      ChartDistinctLabels::majors(axisMin, axisMax, interval),
      std::max(1, kMostFractionDigits - int(most) + 1),
      [&](qsizetype extra) { return numberFormatter(fewest + extra, most + extra, style); });
  // Both counts grow by the same amount, which keeps their distance: 0 and 2 with 3 more become 3
  // and 5.
  return numberFormatter(fewest + more, most + more, style);
}

// Both axes share the grid, line and text styles; the rest is the axis's own.
void setUpAxis(ChartAxis& axis, const QString& title, double titleOffset, int minorTicks) {
  axis.setTitle(title);
  axis.setTitleOffset(titleOffset);
  axis.setTitleTextStyle(centred(QStringLiteral("Helvetica-Bold"), 16));
  axis.setLabelOffset(5);
  axis.setLabelTextStyle(centred(QStringLiteral("Courier-Bold"), 14));
  axis.setMinorTicksPerInterval(minorTicks);
  // The grid lines are thinner than the axis line and half transparent, so the curves and the axes
  // stand out against them.
  axis.setMajorGridLineStyle(
      ChartLineStyle{1.0, ChartColor::blackColor().colorWithAlphaComponent(0.5)});
  axis.setAxisLineStyle(ChartLineStyle{2.0, ChartColor::blackColor()});
}

}  // namespace

// Replaces the graph by a new one without plots, axis settings or delegates of this controller, so
// the other setup steps have to follow again after each call.
void ZRK_XYPlotter::setupGraph() {
  graph = std::make_shared<ChartGraph>(QRectF());
  graph->applyPlainWhiteTheme();
  // The view is null before the window is loaded and again after killGraph; the graph is built all
  // the same.
  if (graphView) graphView->setHostedGraph(graph);
  graph->setPadding({0, 20, 0, 40});
  ChartPlotAreaFrame& frame = graph->plotAreaFrame();
  frame.setPadding({110, 40, 40, 85});
  graph->setTitle(plotTitle());
  graph->setTitleTextStyle(centred(QStringLiteral("Helvetica-Bold"), 18));
  graph->setTitleDisplacement({0, 16});
  frame.setFill(ChartColor::whiteColor());
  // Reads the fill back from the frame, so it has to come after the frame's fill is set.
  graph->plotArea().setFill(frame.fill());
  frame.setBorderLineStyle(std::nullopt);
  frame.setCornerRadius(0);
  if (graphView) graphView->setOpenHandCursor(QCursor(Qt::ArrowCursor));
}

// Without good data the plot space gets no delegate here, so the drag handlers for zooming are not
// hooked up to this graph.
void ZRK_XYPlotter::setupAxes() {
  if (!goodPlot || !graph) return;
  ChartPlotSpace& space = graph->defaultPlotSpace();
  space.setDelegate(this);
  space.setAllowsUserInteraction(true);
  setUpAxis(graph->xAxis(), m_headers.xAxisTitle(), 65, 5);
  setUpAxis(graph->yAxis(), m_headers.yAxisTitle(), 80, 1);
  // The first display uses plain number labels; the configured number styles come in with
  // applyLimits, which passes true.
  applyAxisFields(false);
}

// Pushes the controller's current limits, intervals and digit counts into the graph. Whoever
// changes those fields has to call this afterwards, as applyLimits does, or the chart keeps
// showing the old range.
void ZRK_XYPlotter::applyAxisFields(bool styled) {
  if (!graph) return;
  ChartPlotSpace& space = graph->defaultPlotSpace();
  space.setXRange(ChartRange::between(minimumValueForXAxis, maximumValueForXAxis));
  space.setYRange(ChartRange::between(minimumValueForYAxis, maximumValueForYAxis));

  // A chart without data shows its axes bare: labels of the untouched limits would read as the
  // reference date and a made-up range.
  const ChartLabelingPolicy labeling =
      goodPlot ? ChartLabelingPolicy::FixedInterval : ChartLabelingPolicy::None;
  ChartAxis& x = graph->xAxis();
  x.setMajorIntervalLength(majorIntervalLengthForX);
  x.setLabelingPolicy(labeling);
  ChartAxis& y = graph->yAxis();
  y.setMajorIntervalLength(majorIntervalLengthForY);
  y.setLabelingPolicy(labeling);

  // The title sits at a data value, not at a screen position, so it must move with the limits: a
  // range of 10 to 30 puts it at 20.
  x.setTitleLocation(std::midpoint(minimumValueForXAxis, maximumValueForXAxis));
  // Value type 1 means plain numbers on x; every other value gets the time formatter.
  if (m_headers.xValueType() == 1) {
    x.setLabelFormatter(
        numberFormatter(minimumDecimalsForX, maximumDecimalsForX,
                        styled ? int(xLabelNumberStyle) : ChartNumberFormatter::NoStyle));
  } else {
    x.setLabelFormatter(xAxisTimeFormatter());
  }
  y.setTitleLocation(std::midpoint(minimumValueForYAxis, maximumValueForYAxis));
  // Only y searches for extra digits; the numeric x labels above keep the digits of the axis
  // fields. The limits and interval passed here must be the ones just applied, since the search
  // compares the labels of those majors.
  y.setLabelFormatter(
      distinctNumberFormatter(minimumDecimalsForY, maximumDecimalsForY,
                              styled ? int(yLabelNumberStyle) : ChartNumberFormatter::NoStyle,
                              minimumValueForYAxis, maximumValueForYAxis, majorIntervalLengthForY));
}

// Adds one plot per graph name and removes none, so it expects a graph fresh from setupGraph.
void ZRK_XYPlotter::setupScatterPlots() {
  if (!goodPlot || !graph) return;
  const ZRK_XYPlotStyle defaults = m_headers.defaultPlotStyle();
  const ZRK_XYPlotStyle empty;  // a series without an entry is drawn as the empty style is
  const QStringList& names = m_headers.graphNames();
  for (qsizetype i = 0; i < names.size(); ++i) {
    // With automatic formatting each series has the default style and a colour picked by its
    // index, used for line and symbol alike. Otherwise style and colours come from the entry under
    // the series name, and two series of the same name share that entry. The pointer refers to a
    // local or into the header's styles, so the styles must not change during the loop.
    const ZRK_XYPlotStyle* chosen = &defaults;
    std::optional<ChartColor> lineColor = KTVHelpers::getColor(i);
    std::optional<ChartColor> symbolColor = lineColor;
    if (!m_headers.graphAutoFormat()) {
      chosen = &empty;
      if (const auto& styles = m_headers.graphStyles()) {
        const auto entry = styles->constFind(names.at(i));
        if (entry != styles->constEnd()) chosen = &*entry;
      }
      lineColor = chosen->graphColor();
      symbolColor = chosen->graphSymbolColor();
    }
    const ZRK_XYPlotStyle& style = *chosen;
    auto plot = std::make_shared<ChartScatterPlot>();
    plot->setFrame(graph->bounds());
    // The index ties the plot to its data: plotSymbolWasSelectedAtRecordIndex reads it back to
    // find the series in dataPoints. Names and dataPoints must therefore keep the same order.
    plot->setIdentifier(QVariant::fromValue(qint64(i)));
    ChartLineStyle line = plot->dataLineStyle().value_or(ChartLineStyle{});
    line.lineWidth = style.graphThickness();
    // Without a colour the line keeps the one the plot came with.
    if (lineColor) line.lineColor = *lineColor;
    plot->setDataLineStyle(line);
    plot->setInterpolation(style.curvedGraph() ? ChartScatterInterpolation::Curved
                                               : ChartScatterInterpolation::Linear);
    if (std::optional<ChartPlotSymbol> symbol = style.graphSymbol()) {
      // Each plot holds its own copy, so series never share a symbol's colours.
      ChartLineStyle outline{line.lineWidth / 2, symbolColor.value_or(ChartLineStyle{}.lineColor)};
      symbol->lineStyle = outline;
      // Without a colour the symbol keeps its own fill, and the alpha is not applied. The outline
      // is half as wide as the curve, so a thickness of 2 gives 1.
      if (symbolColor)
        symbol->fill = symbolColor->colorWithAlphaComponent(style.graphSymbolAlpha());
      symbol->size = QSizeF(style.graphSymbolSize(), style.graphSymbolSize());
      plot->setPlotSymbol(symbol);
    }
    plot->setTitle(names.at(i));
    plot->setDataSource(this);
    plot->setDelegate(this);
    graph->addPlot(plot);
  }
  SetYAxisTitle();
}

// The legend is handed the graph's plots as they are at this moment, so setupScatterPlots has to
// run first.
void ZRK_XYPlotter::setupLegend() {
  if (!m_headers.showLegend() || !graph) return;
  const ZRK_XYLegend& look = xylegend();
  auto legend = std::make_shared<ChartLegend>(graph->allPlots());
  graph->setLegend(legend);
  legend->setTextStyle(look.legendTextStyle());
  legend->setBorderLineStyle(look.legendLineStyle());
  legend->setFill(look.legendFillColor());
  legend->setCornerRadius(look.cornerRadius());
  // A vertical legend has a row for each graph, a horizontal one a single row: three graphs give 3
  // rows or 1.
  legend->setNumberOfRows(look.legendVertical() ? int(headers().numberOfGraphs()) : 1);
  graph->setLegendAnchor(look.legendAnchor());
  graph->setLegendDisplacement(look.ledengDisplacement());
  // Swatch and margins scale with the legend's font size: a scale of 1.5 at size 12 gives 18.
  const double side = look.swatchScale() * look.legendTextStyle().fontSize;
  const double margin = look.marginScale() * look.legendTextStyle().fontSize;
  legend->setSwatchSize(QSizeF(side, side));
  legend->setRowMargin(margin);
  legend->setColumnMargin(margin);
  legend->setPadding({margin, margin, margin, margin});
  legend->setDelegate(this);
}
