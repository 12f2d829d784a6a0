#include "chart/ChartDistinctLabels.h"

#include "chart/ChartTicks.h"

#include <QString>

#include <algorithm>

QList<double> ChartDistinctLabels::majors(double axisMin, double axisMax, double interval) {
  return ChartTicks::fixedInterval({axisMin, axisMax - axisMin}, interval, 0).major;
}

bool ChartDistinctLabels::neighboursDiffer(const ChartLabelFormatter& formatter,
                                           const QList<double>& values) {
  QString previous;
  for (qsizetype i = 0; i < values.size(); ++i) {
    QString label = formatter.stringForValue(values.at(i));
    if (i > 0 && label == previous) return false;
    previous = std::move(label);
  }
  return true;
}

qsizetype ChartDistinctLabels::firstTellingApart(const QList<double>& values, qsizetype count,
                                                 const Candidate& candidate) {
  for (qsizetype i = 0; i + 1 < count; ++i) {
    if (neighboursDiffer(*candidate(i), values)) return i;
  }
  return std::max<qsizetype>(count - 1, 0);
}
