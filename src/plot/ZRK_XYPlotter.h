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
#include "plot/PlotOutputs.h"
#include "plot/XYPlotData.h"
#include "plot/ZRK_XYLegend.h"
#include "plot/ZRK_XYPlotHeaders.h"

class ChartAnnotation;
class DelegatingWindow;
class QUrl;
class QWidget;
class ChartGraph;

// The controller of one XY plot window: it owns the chart and, as its window-free base, the plot
// description, the legend appearance, the loaded points and the axis arithmetic, and answers the
// chart's callbacks: the data source of its scatter plots and the delegate of the plot space, the
// legend and every scatter plot. A subclass reads its data source and hands the records to
// loadPlotData.
class ZRK_XYPlotter : public QObject,
                      public XYPlotData,
                      public ChartScatterDataSource,
                      public ChartPlotSpaceDelegate,
                      public ChartLegendDelegate,
                      public ChartScatterPlotDelegate {
  Q_OBJECT

 public:
  explicit ZRK_XYPlotter(QObject* parent = nullptr);
  ~ZRK_XYPlotter() override;

  // The data limits over the points of the series that are not hidden.
  void reloadPlotLimits();

  const QString& plotIdentifier() const { return m_plotIdentifier; }
  qint64 plotType() const { return m_plotType; }
  void setPlotType(qint64 type) { m_plotType = type; }

  std::shared_ptr<ChartAnnotation> zoomAnnotation() const { return m_zoomAnnotation; }
  void setZoomAnnotation(std::shared_ptr<ChartAnnotation> annotation) {
    m_zoomAnnotation = std::move(annotation);
  }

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

 protected:
  // The point list of the plot's series; none for an identifier that names no series.
  const QList<PointRecord>* pointsOfPlot(const ChartScatterPlot& plot) const;

  QPointer<ChartHostingView> graphView;
  std::shared_ptr<ChartGraph> graph;
  std::shared_ptr<ChartAnnotation> symbolTextAnnotation;
  std::shared_ptr<ChartAnnotation> m_zoomAnnotation;
  QPointF dragStart;
  QPointF dragEnd;
  QString m_plotIdentifier;
  qint64 m_plotType = -1;
  PlotOutputs m_outputs;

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
  // False for any window but its own; else tears the chart down and posts kPlotWindowClosed.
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
  // A chart too large to draw in one go is printed and exported in steps while the window, the
  // readings and the scripting commands go on, its progress shown over the chart: the page or
  // file shows the chart as it stood when the output began, and the file is written whole once
  // drawn. Closing the window cancels them: nothing more is printed or written.
  PlotOutputs& outputs() { return m_outputs; }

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
