#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class ChartGraph;
class ChartRenderJob;
class QPrinter;

// The widget that shows a graph: it sizes the graph to itself, paints it through the graph's
// render path, turns mouse and wheel events into the graph's pointer events (graph coordinates,
// y upward) and prints the graph into its print rectangle. The rendered chart is kept and shown
// again for every paint (exposure, activation) until the graph changes or the view's size does;
// the plot area's annotations (a zoom box, a value label) are drawn over it at every paint, so
// that changing them repaints only where they were and are, and renders nothing. A chart of very
// many plots is rendered in steps with the event loop running between them, and shown as it
// grows; a change while it grows starts it again.
class ChartHostingView : public QWidget {
 public:
  explicit ChartHostingView(QWidget* parent = nullptr);
  ~ChartHostingView() override;

  const std::shared_ptr<ChartGraph>& hostedGraph() const { return m_graph; }
  // None stops hosting.
  void setHostedGraph(const std::shared_ptr<ChartGraph>& graph);

  // The cursor shown where the graph can be dragged (an open hand unless set).
  const QCursor& openHandCursor() const { return m_openHandCursor; }
  void setOpenHandCursor(const QCursor& cursor);

  // How often the view has rendered its graph (paints that showed the kept chart do not count),
  // for measuring; a render in steps counts when it is complete.
  quint64 chartRenderCount() const { return m_chartRenderCount; }
  // Whether a render in steps is under way.
  bool isRenderingInSteps() const { return m_job != nullptr; }
  // The work of one step of a render in steps (see ChartRenderJob), for tests and measuring.
  void setRenderStepBudget(qsizetype budget) { m_stepBudget = budget; }

  // The area, in points of the page's printable area, into which print() draws the graph.
  QRectF printRect() const { return m_printRect; }
  void setPrintRect(const QRectF& rect) { m_printRect = rect; }
  // Paints the hosted graph, laid out at the view's size, scaled into the print rectangle with
  // its proportions kept and centred, onto one page.
  void print(QPrinter& printer) const;
  // Where print() draws on the printer's page (device pixels) and the size (points) it lays the
  // graph out at; none where it draws nothing.
  struct PrintPlacement {
    QRectF target;
    QSizeF layout;
  };
  std::optional<PrintPlacement> printPlacement(const QPrinter& printer) const;

  // Widget coordinates to graph coordinates.
  QPointF graphPoint(QPointF widgetPoint) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void updateCursor();
  void chartChanged();
  void overlayChanged();
  void startJob(QSize pixels, double ratio);
  void stepJob();
  void dropJob();
  // Where the annotations' drawing reaches now, in widget coordinates.
  QRegion overlayRegion() const;

  std::shared_ptr<ChartGraph> m_graph;
  QCursor m_openHandCursor{Qt::OpenHandCursor};
  QRectF m_printRect;
  int m_clickCount = 1;
  quint64 m_chartRenderCount = 0;
  QImage m_rendered;         // the chart as last rendered; null when it must be rendered anew
  QRegion m_paintedOverlay;  // where the annotations were last painted
  std::unique_ptr<ChartRenderJob> m_job;  // the render in steps under way, if any
  double m_jobRatio = 1;
  int m_jobSteps = 0;
  QElapsedTimer m_jobClock;
  qsizetype m_stepBudget;
  QTimer m_stepTimer;  // a turn of the event loop between steps
};
