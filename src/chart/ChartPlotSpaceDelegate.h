#pragma once

#include "chart/ChartPointerEvent.h"

#include <QPointF>

class ChartPlotSpace;

// Receives the pointer events that reach the plot space (none that a point symbol or the legend
// took). Points are in graph coordinates. Each answers whether the plot space should handle the
// event itself (drag the visible ranges); by default it should.
class ChartPlotSpaceDelegate {
 public:
  virtual ~ChartPlotSpaceDelegate() = default;
  virtual bool shouldHandlePointingDeviceDownEvent(ChartPlotSpace&, const ChartPointerEvent&,
                                                   QPointF) {
    return true;
  }
  virtual bool shouldHandlePointingDeviceDraggedEvent(ChartPlotSpace&, const ChartPointerEvent&,
                                                      QPointF) {
    return true;
  }
  virtual bool shouldHandlePointingDeviceUpEvent(ChartPlotSpace&, const ChartPointerEvent&,
                                                 QPointF) {
    return true;
  }
};
