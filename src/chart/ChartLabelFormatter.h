#pragma once

#include <QString>
#include <memory>

// Turns a tick value into its label text, which may hold line breaks.
class ChartLabelFormatter {
 public:
  virtual ~ChartLabelFormatter() = default;
  virtual QString stringForValue(double value) const = 0;
  // An equal formatter that shares no state with this one, for use on another thread.
  virtual std::shared_ptr<const ChartLabelFormatter> clone() const = 0;
};
