#pragma once

#include <cstddef>

class ChartScatterPlot;

// Told when a press falls on a point symbol of a visible scatter plot.
class ChartScatterPlotDelegate {
 public:
  virtual ~ChartScatterPlotDelegate() = default;
  virtual void plotSymbolWasSelectedAtRecordIndex(ChartScatterPlot& plot, std::size_t index) = 0;
};
