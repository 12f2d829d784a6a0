#pragma once

#include <cstddef>

class ChartScatterPlot;

// The fields of one record of a scatter plot.
enum class ChartScatterField : int { X = 0, Y = 1 };

// Supplies the records a scatter plot draws.
class ChartScatterDataSource {
 public:
  virtual ~ChartScatterDataSource() = default;
  virtual std::size_t numberOfRecordsForPlot(const ChartScatterPlot& plot) = 0;
  virtual double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                               std::size_t index) = 0;
};
