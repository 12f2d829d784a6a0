#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "chart/ChartHostingView.h"
#include "chart/ChartLegendDelegate.h"
#include "chart/ChartPlotSpaceDelegate.h"
#include "chart/ChartScatterDataSource.h"
#include "chart/ChartScatterPlotDelegate.h"
#include "chart/ChartTimeFormatter.h"
#include "plot/ZRK_XYLegend.h"
#include "plot/ZRK_XYPlotHeaders.h"

class ChartAnnotation;
class DelegatingWindow;
class QUrl;
class QWidget;
class ChartGraph;
class RecordSpanReader;

// One point of a series; x of a date series is seconds after the description's reference date.
struct PointRecord {
  double xPlotKey = 0;
  double yPlotKey = 0;
  bool operator==(const PointRecord&) const = default;
};

// The controller of one XY plot window: it owns the chart, the plot description, the legend
// appearance and the loaded points, derives the axes from the data and answers the chart's
// callbacks: the data source of its scatter plots and the delegate of the plot space, the legend
// and every scatter plot. A subclass reads its data source and hands the records to loadPlotData.
class ZRK_XYPlotter : public QObject,
                      public ChartScatterDataSource,
                      public ChartPlotSpaceDelegate,
                      public ChartLegendDelegate,
                      public ChartScatterPlotDelegate {
  Q_OBJECT

 public:
  // Records one load converts at most per maxObs stride (thinning's limit).
  static constexpr qint64 kMaxObservations = 2000;
  // The data limits before any value is folded in: the largest single-precision float.
  static constexpr double kNoDataLimit = 3.4028234663852886e38;
  // Major intervals of the x and the y axis.
  static constexpr int kXIntervals = 7;
  static constexpr int kYIntervals = 10;

  explicit ZRK_XYPlotter(QObject* parent = nullptr);
  ~ZRK_XYPlotter() override;

  // Turns the records (header removed) into one point list per series, thinned to about
  // kMaxObservations records, and derives the data limits and the axes. With `clear` the list
  // that was loaded is emptied: the caller's own when thinning kept every record. Answers whether
  // there were records (goodPlot).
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

  // The data limits over the points of the series that are not hidden.
  void reloadPlotLimits();
  // The largest number of points of any series; 0 without series.
  qint64 maxPoints() const;

  const ZRK_XYPlotHeaders& headers() const { return m_headers; }
  const ZRK_XYLegend& xylegend() const { return m_xylegend; }
  const QString& plotIdentifier() const { return m_plotIdentifier; }
  qint64 plotType() const { return m_plotType; }
  void setPlotType(qint64 type) { m_plotType = type; }

  std::shared_ptr<ChartAnnotation> zoomAnnotation() const { return m_zoomAnnotation; }
  void setZoomAnnotation(std::shared_ptr<ChartAnnotation> annotation) {
    m_zoomAnnotation = std::move(annotation);
  }

  // The description's title, with a second line naming the dates that the x axis shows.
  QString plotTitle() const;
  // The date pattern of the x labels for the x axis range shown now.
  QString xAxisDateTimeFormat() const;
  // A new label formatter showing seconds after the reference date in xAxisDateTimeFormat.
  std::shared_ptr<ChartTimeFormatter> xAxisTimeFormatter() const;

  // The chart: graph with title and plot-area frame; axes, scatter plots and legend from the
  // description, the points and the axis fields. Called once each, in this order, after loading.
  void setupGraph();
  void setupAxes();
  void setupScatterPlots();
  void setupLegend();

  // Titles the y axis from the visible series; the subclass's own does it, this one nothing.
  virtual void SetYAxisTitle();

  // The points of the series whose index is the plot's identifier.
  std::size_t numberOfRecordsForPlot(const ChartScatterPlot& plot) override;
  // Field X or Y of one point of that series.
  double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                       std::size_t index) override;

  // Clicks on legend entries and point symbols.
  void legendEntryWasSelected(ChartLegend& legend, ChartScatterPlot& plot) override;
  void plotSymbolWasSelectedAtRecordIndex(ChartScatterPlot& plot, std::size_t index) override;

  // The reference date moved by that many seconds.
  QDateTime dateAfterReference(double seconds) const;

 protected:
  // The instant date x values count from: the description's reference date, else the epoch.
  QDateTime referenceDate() const;
  // The point list of the plot's series; none for an identifier that names no series.
  const QList<PointRecord>* pointsOfPlot(const ChartScatterPlot& plot) const;

  QPointer<ChartHostingView> graphView;
  std::shared_ptr<ChartGraph> graph;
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
  std::shared_ptr<ChartAnnotation> symbolTextAnnotation;
  std::shared_ptr<ChartAnnotation> m_zoomAnnotation;
  QPointF dragStart;
  QPointF dragEnd;
  ZRK_XYPlotHeaders m_headers;
  ZRK_XYLegend m_xylegend;
  QList<QList<PointRecord>> dataPoints;
  QString m_plotIdentifier;
  qint64 m_plotType = -1;
  bool goodPlot = false;

 private:
  void resetDataLimits();
  // Adds the series' point lists and fixes the reference date before the first record is read.
  void beginLoading(const QStringList& firstRecord);
  void loadRecord(const QStringList& record);
  void deriveAxes();

  // Window life (ZRK_XYPlotter_Window.cpp).
 public:
  // The notifications of the default centre; the closed one carries the plot identifier, the
  // others the window.
  static const QString kPlotWindowMadeKey;
  static const QString kPlotWindowResignedKey;
  static const QString kPlotWindowClosed;
  // The plot window, loaded from the interface file "ZRKTempPlotter" at the first ask; the
  // controller is its delegate.
  DelegatingWindow* window();
  // The chart (none before the set-up), for inspection.
  const std::shared_ptr<ChartGraph>& chartGraph() const { return graph; }
  // The interface file has been loaded: no points, no zoom box, no drag.
  void awakeFromNib();
  void windowDidLoad();
  // Makes the content view first responder, then posts kPlotWindowMadeKey with the window.
  void windowDidBecomeKey(QWidget* window);
  void windowDidResignKey(QWidget* window);
  // NO for any window but its own; else tears the chart down and posts kPlotWindowClosed.
  bool windowShouldClose(QWidget* window);
  // Removes the value label, the points and the hosting view; safe to repeat.
  void killGraph();
  // Tears the chart down, closes the window without asking, then posts kPlotWindowClosed.
  void closePlot();
  // Zoom, value labels and legend toggling (ZRK_XYPlotter_Zoom.cpp). The pointer callbacks always
  // answer that the chart must not drag its ranges itself.
  // A press inside the plot area starts the zoom box.
  bool shouldHandlePointingDeviceDownEvent(ChartPlotSpace& space, const ChartPointerEvent& event,
                                           QPointF point) override;
  // The zoom box follows the pointer, clamped to the plot area.
  bool shouldHandlePointingDeviceDraggedEvent(ChartPlotSpace& space, const ChartPointerEvent& event,
                                              QPointF point) override;
  // Zooms to the box (one click) or out (a double click inside the plot area); the box goes.
  bool shouldHandlePointingDeviceUpEvent(ChartPlotSpace& space, const ChartPointerEvent& event,
                                         QPointF point) override;
  // Not connected: wheel scrolling is the chart's own.
  bool scrollWheel() const { return false; }
  // Zooms to the rectangle between dragStart and dragEnd, unless it is too small.
  void PlotZoomIn();
  // Removes the value label and zooms out to the data limits.
  void PlotZoomOut();

  // Printing and export (ZRK_XYPlotter_Output.cpp). None reports a failure.
  // Prints the chart through the print panel with the shared print settings.
  void printPlot();
  // Asks for a PDF file and writes the chart there.
  void exportToPDF(QObject* sender);
  // Asks for a PNG file and writes the chart there (exportToPNGFile).
  void exportToPNG(QObject* sender);
  // Writes the chart at its current size as a PNG image.
  void exportToPNGFile(const QUrl& location);
  // Writes the loaded points of every series as tab-separated Mac OS Roman text, atomically.
  void exportToDataFile(const QUrl& location);
  // Asks for a text file and writes the data file there (exportToDataFile).
  void exportData(QObject* sender);

 private:
  struct WindowParts;
  class WindowDelegateAdapter;
  void loadWindow();
  // The axes, ranges, title and label formatters for these limits.
  void applyLimits(double xMin, double xMax, double yMin, double yMax);
  // The plot-space ranges, major intervals, labeling, title locations and label formatters from
  // the axis fields; the number formatters carry the label number styles when `styled` is set.
  void applyAxisFields(bool styled);
  void removeValueLabel();
  // Deleted by a function of the window's own source, where its parts are complete types.
  std::unique_ptr<WindowParts, void (*)(WindowParts*)> m_windowParts{nullptr, nullptr};
};
