#pragma once

#include "chart/ChartLabelFormatter.h"

#include <QList>

#include <functional>
#include <memory>

// Choosing, among formatters from coarse to fine, the first whose labels tell neighbouring major
// ticks apart, so that an axis never shows two neighbours alike where a finer one would not.
class ChartDistinctLabels {
 public:
  using Candidate = std::function<std::shared_ptr<const ChartLabelFormatter>(qsizetype)>;

  // The majors of an axis from axisMin to axisMax, one at every multiple of `interval`.
  static QList<double> majors(double axisMin, double axisMax, double interval);
  // Whether no two neighbouring `values` read the same through `formatter`.
  static bool neighboursDiffer(const ChartLabelFormatter& formatter, const QList<double>& values);
  // The index of the first of `count` candidates (0 the coarsest) that tells neighbouring `values`
  // apart; the finest, count − 1, when none does. Answers 0 for a count below 1.
  static qsizetype firstTellingApart(const QList<double>& values, qsizetype count,
                                     const Candidate& candidate);
};
