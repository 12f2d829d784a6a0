/*
 * Turns pointer events on the chart into zooming, value labels and hidden curves. A press inside
 * the plot area puts up a box annotation, dragging resizes it, and the release zooms in, or out on
 * a double click, then takes the box away. The annotation doubles as the sign that a drag is under
 * way. Zooming either way ends in applyLimits, which updates the axes and redraws their labels
 * through applyAxisFields.
 */
#include <memory>

#include "chart/ChartAnnotation.h"
#include "chart/ChartAxis.h"
#include "chart/ChartGraph.h"
#include "chart/ChartNumberFormatter.h"
#include "chart/ChartPlotArea.h"
#include "chart/ChartPlotSpace.h"
#include "chart/ChartScatterPlot.h"
#include "plot/PointLabelText.h"
#include "plot/ZRK_XYPlotter.h"
#include "plot/ZoomBox.h"

bool ZRK_XYPlotter::shouldHandlePointingDeviceDownEvent(ChartPlotSpace&, const ChartPointerEvent&,
                                                        QPointF point) {
  // A press while a box is already up is ignored, so the first start point stays.
  if (m_zoomAnnotation || !graph) return false;
  // Kept in the coordinates of the event, not of the plot area; each use converts it. A press
  // outside the plot area stores it too, but without a box the drag and release handlers do
  // nothing.
  dragStart = point;
  const QPointF inArea = graph->convertToPlotArea(point);
  if (!graph->plotAreaBounds().contains(inArea)) return false;
  ChartBorderedLayer box;
  box.frame = QRectF();
  box.borderLineStyle = ChartLineStyle{1.0, ChartColor::darkGrayColor()};
  box.fill = ChartColor::blueColor().colorWithAlphaComponent(0.2);
  // The box is anchored at a data point, the one under the pointer when pressed.
  const QPointF anchor = graph->defaultPlotSpace().plotPointForPlotAreaViewPoint(inArea);
  m_zoomAnnotation = std::make_shared<ChartAnnotation>(anchor, box);
  graph->plotArea().addAnnotation(m_zoomAnnotation);
  return false;
}

bool ZRK_XYPlotter::shouldHandlePointingDeviceDraggedEvent(ChartPlotSpace&,
                                                           const ChartPointerEvent&,
                                                           QPointF point) {
  if (!m_zoomAnnotation || !graph) return false;
  const QRectF bounds = graph->plotAreaBounds();
  const QPointF start = graph->convertToPlotArea(dragStart);
  const QPointF current = graph->convertToPlotArea(point);
  // Frame and anchor have to change together. From (100, 100) to (60, 150) the frame is -40 wide
  // and 50 high, and the anchor is (1, 0), which holds the start corner in place.
  m_zoomAnnotation->setContentFrame(ZoomBox::frame(start, current, bounds));
  m_zoomAnnotation->setContentAnchorPoint(ZoomBox::contentAnchor(start, current));
  return false;
}

bool ZRK_XYPlotter::shouldHandlePointingDeviceUpEvent(ChartPlotSpace&,
                                                      const ChartPointerEvent& event,
                                                      QPointF point) {
  if (!m_zoomAnnotation) return false;
  dragEnd = point;
  // A plain click has equal start and end and changes nothing. The second click of a double click
  // zooms out, provided it is released inside the plot area.
  if (event.clickCount < 2) {
    if (dragStart != dragEnd) PlotZoomIn();
  } else if (graph && graph->plotAreaBounds().contains(graph->convertToPlotArea(point))) {
    PlotZoomOut();
  }
  if (graph) graph->plotArea().removeAnnotation(m_zoomAnnotation);
  // Must be cleared on every release, or the next press would be taken for part of this drag.
  m_zoomAnnotation.reset();
  dragStart = QPointF(0, 0);
  dragEnd = QPointF(0, 0);
  return false;
}

// Both corners are converted with the ranges now on display, so a zoom inside a zoom works. A box
// that ZoomBox refuses leaves the axes as they are.
void ZRK_XYPlotter::PlotZoomIn() {
  if (!graph) return;
  const ChartPlotSpace& space = graph->defaultPlotSpace();
  const QPointF start = space.plotPointForPlotAreaViewPoint(graph->convertToPlotArea(dragStart));
  const QPointF end = space.plotPointForPlotAreaViewPoint(graph->convertToPlotArea(dragEnd));
  const std::optional<ZoomBox::Limits> limits =
      ZoomBox::limits(start, end, minimumValueForXData, maximumValueForXData);
  if (!limits) return;
  applyLimits(limits->xMin, limits->xMax, limits->yMin, limits->yMax);
}

// Goes back to the full data limits in one step, however many zooms came before.
void ZRK_XYPlotter::PlotZoomOut() {
  removeValueLabel();
  applyLimits(minimumValueForXData, maximumValueForXData, minimumValueForYData,
              maximumValueForYData);
}

// Does nothing without a label, so callers need not check.
void ZRK_XYPlotter::removeValueLabel() {
  if (!symbolTextAnnotation) return;
  if (graph) graph->plotArea().removeAnnotation(symbolTextAnnotation);
  symbolTextAnnotation.reset();
}

// The axis fields are set first because applyAxisFields reads them; without a graph they are still
// updated.
void ZRK_XYPlotter::applyLimits(double xMin, double xMax, double yMin, double yMax) {
  setXAxisFromMinValue(xMin, xMax);
  setYAxisFromMinValue(yMin, yMax);
  if (!graph) return;
  graph->setTitle(plotTitle());
  applyAxisFields(true);
}

// Shows the value label of the clicked point; a second click on the same point removes it. At most
// one label is up at a time.
void ZRK_XYPlotter::plotSymbolWasSelectedAtRecordIndex(ChartScatterPlot& plot, std::size_t index) {
  if (!m_headers.activeSymbols() || !graph) return;
  const qint64 series = plot.identifier().toLongLong();
  // The series number comes from the plot's identifier, and dataPoints may have been emptied
  // since, so both indexes are checked before use.
  if (series < 0 || series >= dataPoints.size() || index >= std::size_t(dataPoints[series].size()))
    return;
  const PointRecord& point = dataPoints[series][qsizetype(index)];
  const QPointF anchor(point.xPlotKey, point.yPlotKey);
  if (symbolTextAnnotation) {
    // Compared by position, not by series and index: clicking another point at the very same place
    // only removes the label.
    const bool same = symbolTextAnnotation->anchorPlotPoint() == anchor;
    removeValueLabel();
    if (same) return;
  }
  ChartTextStyle style;
  style.color = ChartColor::blackColor();
  style.fontSize = 12.0;
  style.fontName = QStringLiteral("Helvetica-Bold");
  style.textAlignment = ChartTextAlignmentCenter;
  const PointLabelText::XFormat xFormat{m_headers.xValueType(), int(minimumDecimalsForX),
                                        int(maximumDecimalsForX), xAxisDateTimeFormat(),
                                        referenceDate()};
  const QString text =
      PointLabelText::text(m_headers.graphName(series).value_or(QString()), point.xPlotKey,
                           point.yPlotKey, xFormat, yLabelNumberStyle);
  // A translucent backing keeps the text readable where it crosses a curve.
  const ChartTextLayer layer{text, style, ChartColor::whiteColor().colorWithAlphaComponent(0.75)};
  symbolTextAnnotation = std::make_shared<ChartAnnotation>(anchor, layer);
  // The lower edge, not the middle, stands 20 points above the point, so that a label of several
  // lines never covers it; near an edge the label moves inward, below the point under the top.
  symbolTextAnnotation->setContentAnchorPoint(QPointF(0.5, 0));
  symbolTextAnnotation->setDisplacement(QPointF(0, 20));
  symbolTextAnnotation->setKeepsInsidePlotArea(true);
  symbolTextAnnotation->setInsideMargins(graph->axisLineMargins());
  graph->plotArea().addAnnotation(symbolTextAnnotation);
}

// Switches a curve on or off. The limits are reloaded after the change, and PlotZoomOut comes last
// because it applies them; a click on the legend therefore also ends a zoom and removes the value
// label.
void ZRK_XYPlotter::legendEntryWasSelected(ChartLegend&, ChartScatterPlot& plot) {
  plot.setHidden(!plot.isHidden());
  reloadPlotLimits();
  SetYAxisTitle();
  PlotZoomOut();
}
