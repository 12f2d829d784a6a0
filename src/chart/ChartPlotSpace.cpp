#include "chart/ChartPlotSpace.h"

#include "chart/ChartGraph.h"
#include "chart/ChartPlotSpaceDelegate.h"

#include <cmath>

void ChartPlotSpace::setXRange(const ChartRange& range) { assign(m_xRange, range); }

void ChartPlotSpace::setYRange(const ChartRange& range) { assign(m_yRange, range); }

ChartScaleMap ChartPlotSpace::xScaleMap() const {
  return xScaleMap(m_graph.plotAreaRect().width());
}
ChartScaleMap ChartPlotSpace::yScaleMap() const {
  return yScaleMap(m_graph.plotAreaRect().height());
}
ChartScaleMap ChartPlotSpace::xScaleMap(double width) const {
  return ChartScaleMap(m_xRange, 0, width);
}
ChartScaleMap ChartPlotSpace::yScaleMap(double height) const {
  return ChartScaleMap(m_yRange, 0, height);
}

QPointF ChartPlotSpace::plotAreaViewPointForPlotPoint(QPointF p) const {
  return QPointF(xScaleMap().transform(p.x()), yScaleMap().transform(p.y()));
}

QPointF ChartPlotSpace::plotPointForPlotAreaViewPoint(QPointF p) const {
  return QPointF(xScaleMap().invTransform(p.x()), yScaleMap().invTransform(p.y()));
}

void ChartPlotSpace::scrollBy(QPointF points) {
  const ChartScaleMap x = xScaleMap(), y = yScaleMap();
  const double dx = x.invTransform(0) - x.invTransform(points.x());
  const double dy = y.invTransform(0) - y.invTransform(points.y());
  if (std::isfinite(dx)) m_xRange = m_xRange.movedBy(dx);
  if (std::isfinite(dy)) m_yRange = m_yRange.movedBy(dy);
  setNeedsDisplay();
}

bool ChartPlotSpace::pointingDeviceDownEvent(const ChartPointerEvent& event, QPointF point) {
  m_lastDrag.reset();
  if (!m_allowsUserInteraction) return false;
  if (m_delegate && !m_delegate->shouldHandlePointingDeviceDownEvent(*this, event, point)) {
    return false;
  }
  m_lastDrag = point;
  return true;
}

bool ChartPlotSpace::pointingDeviceDraggedEvent(const ChartPointerEvent& event, QPointF point) {
  if (!m_allowsUserInteraction) return false;
  if (m_delegate && !m_delegate->shouldHandlePointingDeviceDraggedEvent(*this, event, point)) {
    return false;
  }
  if (m_lastDrag) {
    scrollBy(point - *m_lastDrag);
    m_lastDrag = point;
  }
  return true;
}

bool ChartPlotSpace::pointingDeviceUpEvent(const ChartPointerEvent& event, QPointF point) {
  const bool dragging = m_lastDrag.has_value();
  m_lastDrag.reset();
  if (!m_allowsUserInteraction) return false;
  if (m_delegate && !m_delegate->shouldHandlePointingDeviceUpEvent(*this, event, point)) {
    return false;
  }
  return dragging;
}
