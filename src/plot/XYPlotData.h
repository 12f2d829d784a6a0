#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "chart/ChartTimeFormatter.h"
#include "plot/RecordCell.h"
#include "plot/ZRK_XYLegend.h"
#include "plot/ZRK_XYPlotHeaders.h"

class RecordSpanReader;

// One point of a series; x of a date series is seconds after the description's reference date.
struct PointRecord {
  double xPlotKey = 0;
  double yPlotKey = 0;
  bool operator==(const PointRecord&) const = default;
};

// The data side of an XY plot, with no window: the plot description, the legend appearance, the
// points loaded from delimited records, their limits and the axis arithmetic over them. The plot
// window's controller is one; loading can be run and timed without it.
class XYPlotData {
 public:
  // Records one load converts at most per maxObs stride (thinning's limit).
  static constexpr qint64 kMaxObservations = 2000;
  // The data limits before any value is folded in: the largest single-precision float.
  static constexpr double kNoDataLimit = 3.4028234663852886e38;
  // Major intervals of the x and the y axis.
  static constexpr int kXIntervals = 7;
  static constexpr int kYIntervals = 10;

  XYPlotData() = default;
  virtual ~XYPlotData() = default;

  // Turns the records (header removed) into one point list per series, thinned to about
  // kMaxObservations records, and derives the data limits and the axes. With `clear` the list
  // that was loaded is emptied: the caller's own when thinning kept every record. Answers whether
  // there were records (goodPlot). Memory running out while loading leaves no point list and
  // answers false: the plot opens empty.
  bool loadPlotData(QList<QStringList>& records, bool clear);
  // The same from a record reader, whose records are split only where thinning keeps them; with
  // `clear` the reader is emptied when thinning kept every record.
  bool loadPlotData(RecordSpanReader& records, bool clear);

  // Every stride-th record (count / maxObs rounded down) and the last; the list itself when it
  // holds no more than maxObs records or maxObs is negative.
  static QList<QStringList> trimObservations(const QList<QStringList>& records, qint64 maxObs);

  // A number for numeric x, else the seconds from the reference date to the text's date.
  double xValueFromData(const QString& text) const;
  // Seconds from the reference date to the date of the text (0 when it yields none).
  double timeIntervalSinceRef(const QString& text) const;

  // Axis limits, major interval, label decimals and style for lo…hi: 7 intervals for x, 10 for y.
  // With nothing to scale (lo above hi) an axis keeps the limits it has.
  void setXAxisFromMinValue(double lo, double hi);
  void setYAxisFromMinValue(double lo, double hi);

  // The largest number of points of any series; 0 without series.
  qint64 maxPoints() const;

  const ZRK_XYPlotHeaders& headers() const { return m_headers; }
  void setHeaders(ZRK_XYPlotHeaders headers) { m_headers = std::move(headers); }
  const ZRK_XYLegend& xylegend() const { return m_xylegend; }
  void setXylegend(ZRK_XYLegend legend) { m_xylegend = std::move(legend); }
  // One point list per series, in series order.
  const QList<QList<PointRecord>>& plotPoints() const { return dataPoints; }
  bool isGoodPlot() const { return goodPlot; }
  // A reader that refuses its source marks the plot as not drawable.
  void setGoodPlot(bool good) { goodPlot = good; }

  // The description's title, with a second line naming the dates that the x axis shows.
  QString plotTitle() const;
  // The date pattern of the x labels for the x axis range shown now.
  QString xAxisDateTimeFormat() const;
  // A new label formatter showing seconds after the reference date in xAxisDateTimeFormat.
  std::shared_ptr<ChartTimeFormatter> xAxisTimeFormatter() const;

  // The reference date moved by that many seconds.
  QDateTime dateAfterReference(double seconds) const;

 protected:
  // The instant date x values count from: the description's reference date, else the epoch.
  QDateTime referenceDate() const;
  void resetDataLimits();
  void foldIntoDataLimits(double x, double y);

  double minimumValueForXData = 0;
  double maximumValueForXData = 0;
  double minimumValueForYData = 0;
  double maximumValueForYData = 0;
  double minimumValueForXAxis = 0;
  double maximumValueForXAxis = 0;
  double minimumValueForYAxis = 0;
  double maximumValueForYAxis = 0;
  double majorIntervalLengthForX = 0;
  double majorIntervalLengthForY = 0;
  double minimumDecimalsForX = 0;
  double maximumDecimalsForX = 0;
  double minimumDecimalsForY = 0;
  double maximumDecimalsForY = 0;
  quint64 xLabelNumberStyle = 0;
  quint64 yLabelNumberStyle = 0;
  ZRK_XYPlotHeaders m_headers;
  ZRK_XYLegend m_xylegend;
  QList<QList<PointRecord>> dataPoints;
  bool goodPlot = false;

 private:
  using CellsAt = std::function<QList<RecordCell>(qsizetype index)>;
  // The loading of both record sources: `cellsAt` gives a record's cells, `count` records.
  bool loadRecords(qsizetype count, const CellsAt& cellsAt);
  // How many leading fields of a record the series read.
  qsizetype fieldsRead() const;
  // Adds the series' point lists and fixes the reference date before the first record is read.
  void beginLoading(const QList<RecordCell>& firstRecord);
  void loadRecord(const QList<RecordCell>& record);
  void deriveAxes();
  double xValueOf(const RecordCell& cell) const;
  double secondsSinceRef(const RecordCell& cell) const;
};
