#pragma once

#include <QUrl>

// What a plot-window subclass supplies: reading its data source and titling the y axis.
class ZRKXYPlotDataMethods {
 public:
  virtual ~ZRKXYPlotDataMethods() = default;

  // Reads the data at `url` into the plot description, the legend appearance, the reference date
  // and, through loadPlotData, the point lists; true when the plot can be drawn.
  virtual bool readPlotData(const QUrl& url) = 0;
  // Titles the y axis from the series that are visible.
  virtual void SetYAxisTitle() = 0;
};
