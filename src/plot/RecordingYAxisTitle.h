#pragma once

#include <QString>
#include <QStringList>

// The y-axis title of a recording plot from the names of its visible series: temperature in
// degrees C, F or both, relative humidity, or the empty text when neither is shown.
class RecordingYAxisTitle {
 public:
  static QString forVisibleSeries(const QStringList& visibleNames);
};
