#pragma once

class ChartLegend;
class ChartScatterPlot;

// Told when a legend entry was clicked (pressed and released on the same entry).
class ChartLegendDelegate {
 public:
  virtual ~ChartLegendDelegate() = default;
  virtual void legendEntryWasSelected(ChartLegend& legend, ChartScatterPlot& plot) = 0;
};
