#pragma once

#include "chart/ChartElement.h"
#include "chart/ChartPointerEvent.h"
#include "chart/ChartRange.h"
#include "chart/ChartScaleMap.h"

#include <QPointF>
#include <QRectF>
#include <optional>

class ChartGraph;
class ChartPlotSpaceDelegate;

// The data ranges shown in the plot area and the conversion between plot-area points (origin at
// the plot area's bottom left, y upward) and data values, through one scale map per axis.
class ChartPlotSpace : public ChartElement {
 public:
  explicit ChartPlotSpace(const ChartGraph& graph) : m_graph(graph) {}

  const ChartRange& xRange() const { return m_xRange; }
  void setXRange(const ChartRange& range);
  const ChartRange& yRange() const { return m_yRange; }
  void setYRange(const ChartRange& range);

  // The delegate is not owned; clear it before it goes.
  ChartPlotSpaceDelegate* delegate() const { return m_delegate; }
  void setDelegate(ChartPlotSpaceDelegate* delegate) { m_delegate = delegate; }
  // On: pointer events reach the delegate, and drags and the wheel move the ranges when the
  // delegate lets them.
  bool allowsUserInteraction() const { return m_allowsUserInteraction; }
  void setAllowsUserInteraction(bool v) { m_allowsUserInteraction = v; }

  // The maps over the graph's plot area as it is laid out now.
  ChartScaleMap xScaleMap() const;
  ChartScaleMap yScaleMap() const;
  // The maps over a plot area of the given size.
  ChartScaleMap xScaleMap(double plotAreaWidth) const;
  ChartScaleMap yScaleMap(double plotAreaHeight) const;

  // Data values (x, y) to a plot-area point.
  QPointF plotAreaViewPointForPlotPoint(QPointF plotPoint) const;
  // A plot-area point to data values (x, y).
  QPointF plotPointForPlotAreaViewPoint(QPointF viewPoint) const;

  // Moves both ranges by a distance in points (a drag or the wheel).
  void scrollBy(QPointF points);

  // Pointer events in graph coordinates, from the graph once no symbol or legend took them.
  bool pointingDeviceDownEvent(const ChartPointerEvent& event, QPointF point);
  bool pointingDeviceDraggedEvent(const ChartPointerEvent& event, QPointF point);
  bool pointingDeviceUpEvent(const ChartPointerEvent& event, QPointF point);

 private:
  const ChartGraph& m_graph;
  ChartRange m_xRange{0, 1};
  ChartRange m_yRange{0, 1};
  ChartPlotSpaceDelegate* m_delegate = nullptr;
  bool m_allowsUserInteraction = false;
  std::optional<QPointF> m_lastDrag;
};
