#pragma once

#include <QString>

// Turns a tick value into its label text, which may hold line breaks.
class ChartLabelFormatter {
 public:
  virtual ~ChartLabelFormatter() = default;
  virtual QString stringForValue(double value) const = 0;
};
