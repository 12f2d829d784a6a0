#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartNumberFormatter.h"
#include "chart/ChartScatterPlot.h"
#include "plot/KTVHelpers.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

ChartTextStyle centred(const QString& font, double size) {
  ChartTextStyle style;
  style.fontName = font;
  style.fontSize = size;
  style.color = ChartColor::blackColor();
  style.textAlignment = ChartTextAlignmentCenter;
  return style;
}

std::shared_ptr<ChartNumberFormatter> numberFormatter(double fewest, double most) {
  auto formatter = std::make_shared<ChartNumberFormatter>();
  formatter->setMinimumFractionDigits(int(fewest));
  formatter->setMaximumFractionDigits(int(most));
  return formatter;
}

// Both axes share the grid, line and text styles; the rest is the axis's own.
void setUpAxis(ChartAxis& axis, const QString& title, double titleOffset, double titleLocation,
               std::shared_ptr<const ChartLabelFormatter> formatter, int minorTicks,
               double majorInterval) {
  axis.setTitle(title);
  axis.setTitleOffset(titleOffset);
  axis.setTitleLocation(titleLocation);
  axis.setTitleTextStyle(centred(QStringLiteral("Helvetica-Bold"), 16));
  axis.setLabelOffset(5);
  axis.setLabelTextStyle(centred(QStringLiteral("Courier-Bold"), 14));
  axis.setLabelFormatter(std::move(formatter));
  axis.setMinorTicksPerInterval(minorTicks);
  axis.setMajorIntervalLength(majorInterval);
  axis.setLabelingPolicy(ChartLabelingPolicy::FixedInterval);
  axis.setMajorGridLineStyle(
      ChartLineStyle{1.0, ChartColor::blackColor().colorWithAlphaComponent(0.5)});
  axis.setAxisLineStyle(ChartLineStyle{2.0, ChartColor::blackColor()});
}

}  // namespace

void ZRK_XYPlotter::setupGraph() {
  graph = std::make_shared<ChartGraph>(QRectF());
  graph->applyPlainWhiteTheme();
  if (graphView) graphView->setHostedGraph(graph);
  graph->setPadding({0, 20, 0, 40});
  ChartPlotAreaFrame& frame = graph->plotAreaFrame();
  frame.setPadding({110, 40, 40, 85});
  graph->setTitle(plotTitle());
  graph->setTitleTextStyle(centred(QStringLiteral("Helvetica-Bold"), 18));
  graph->setTitleDisplacement({0, 16});
  frame.setFill(ChartColor::whiteColor());
  graph->plotArea().setFill(frame.fill());
  frame.setBorderLineStyle(std::nullopt);
  frame.setCornerRadius(0);
  if (graphView) graphView->setOpenHandCursor(QCursor(Qt::ArrowCursor));
}

void ZRK_XYPlotter::setupAxes() {
  if (!goodPlot || !graph) return;
  ChartPlotSpace& space = graph->defaultPlotSpace();
  space.setXRange({minimumValueForXAxis, maximumValueForXAxis - minimumValueForXAxis});
  space.setYRange({minimumValueForYAxis, maximumValueForYAxis - minimumValueForYAxis});
  space.setDelegate(this);
  space.setAllowsUserInteraction(true);

  std::shared_ptr<const ChartLabelFormatter> xLabels;
  if (m_headers.xValueType() == 0)
    xLabels = xAxisTimeFormatter();
  else
    xLabels = numberFormatter(minimumDecimalsForX, maximumDecimalsForX);
  setUpAxis(graph->xAxis(), m_headers.xAxisTitle(), 65,
            (minimumValueForXAxis + maximumValueForXAxis) / 2, xLabels, 5, majorIntervalLengthForX);
  setUpAxis(graph->yAxis(), m_headers.yAxisTitle(), 80,
            (minimumValueForYAxis + maximumValueForYAxis) / 2,
            numberFormatter(minimumDecimalsForY, maximumDecimalsForY), 1, majorIntervalLengthForY);
}

void ZRK_XYPlotter::setupScatterPlots() {
  if (!goodPlot || !graph) return;
  const ZRK_XYPlotStyle defaults = m_headers.defaultPlotStyle();
  const ZRK_XYPlotStyle empty;  // a series without an entry is drawn as the empty style is
  const QStringList& names = m_headers.graphNames();
  for (qsizetype i = 0; i < names.size(); ++i) {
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
    plot->setIdentifier(QVariant::fromValue(qint64(i)));
    ChartLineStyle line = plot->dataLineStyle().value_or(ChartLineStyle{});
    line.lineWidth = style.graphThickness();
    if (lineColor) line.lineColor = *lineColor;
    plot->setDataLineStyle(line);
    plot->setInterpolation(style.curvedGraph() ? ChartScatterInterpolation::Curved
                                               : ChartScatterInterpolation::Linear);
    if (std::optional<ChartPlotSymbol> symbol = style.graphSymbol()) {
      // Each plot holds its own copy, so series never share a symbol's colours.
      ChartLineStyle outline{line.lineWidth / 2, symbolColor.value_or(ChartLineStyle{}.lineColor)};
      symbol->lineStyle = outline;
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

void ZRK_XYPlotter::setupLegend() {
  if (!m_headers.showLegend() || !graph) return;
  const ZRK_XYLegend& look = xylegend();
  auto legend = std::make_shared<ChartLegend>(graph->allPlots());
  graph->setLegend(legend);
  legend->setTextStyle(look.legendTextStyle());
  legend->setBorderLineStyle(look.legendLineStyle());
  legend->setFill(look.legendFillColor());
  legend->setCornerRadius(look.cornerRadius());
  legend->setNumberOfRows(look.legendVertical() ? int(headers().numberOfGraphs()) : 1);
  graph->setLegendAnchor(look.legendAnchor());
  graph->setLegendDisplacement(look.ledengDisplacement());
  const double side = look.swatchScale() * look.legendTextStyle().fontSize;
  const double margin = look.marginScale() * look.legendTextStyle().fontSize;
  legend->setSwatchSize(QSizeF(side, side));
  legend->setRowMargin(margin);
  legend->setColumnMargin(margin);
  legend->setPadding({margin, margin, margin, margin});
  legend->setDelegate(this);
}
