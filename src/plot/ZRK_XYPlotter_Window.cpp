/*
 * Owns the plot window from its first use to its teardown. The window is built on demand, its
 * actions are wired to printing and exporting, and its key and close events come back through a
 * delegate adapter and go out as notifications. Closing by the user or by the program goes through
 * killGraph, which stops running outputs and detaches the chart view.
 */
#include <QAction>
#include <QWidget>

#include "platform/notify/NotificationCenter.h"
#include "platform/window/DelegatingWindow.h"
#include "platform/window/WindowDelegate.h"
#include "plot/ZRK_XYPlotter.h"
#include "ui_ZRKTempPlotter.h"

// The two key notifications carry the window; the closed one carries the plot identifier instead.
const QString ZRK_XYPlotter::kPlotWindowMadeKey = QStringLiteral("plotWindowMadeKey");
const QString ZRK_XYPlotter::kPlotWindowResignedKey = QStringLiteral("plotWindowResignedKey");
const QString ZRK_XYPlotter::kPlotWindowClosed = QStringLiteral("plotWindowClosed");

// The window's delegate calls, passed on to the controller.
class ZRK_XYPlotter::WindowDelegateAdapter : public WindowDelegate {
 public:
  explicit WindowDelegateAdapter(ZRK_XYPlotter& plotter) : m_plotter(plotter) {}
  void windowDidBecomeKey(QWidget* window) override { m_plotter.windowDidBecomeKey(window); }
  void windowDidResignKey(QWidget* window) override { m_plotter.windowDidResignKey(window); }
  bool windowShouldClose(QWidget* window) override { return m_plotter.windowShouldClose(window); }

 private:
  ZRK_XYPlotter& m_plotter;
};

// Members are destroyed in reverse order, so the window goes before the adapter it points to.
struct ZRK_XYPlotter::WindowParts {
  std::unique_ptr<WindowDelegateAdapter> delegate;
  std::unique_ptr<DelegatingWindow> window;
  Ui::ZRKTempPlotter ui;
  // The hosting view once torn down: kept until the controller goes, since the close that tore
  // it down may have come from the view's own events.
  std::unique_ptr<ChartHostingView> removedGraphView;

  static void destroy(WindowParts* parts) {
    // No delegate call may reach the controller while it is destroyed.
    if (parts->window) parts->window->setDelegate(nullptr);
    delete parts;
  }
};

// Creates the window on the first call, so code that must not bring one into being tests
// m_windowParts instead, as closePlot does.
DelegatingWindow* ZRK_XYPlotter::window() {
  if (!m_windowParts) loadWindow();
  return m_windowParts->window.get();
}

void ZRK_XYPlotter::loadWindow() {
  // Set before anything else, so that a call to window() from the steps below finds the parts and
  // does not load a second time.
  m_windowParts = {new WindowParts, &WindowParts::destroy};
  WindowParts& parts = *m_windowParts;
  parts.window = std::make_unique<DelegatingWindow>();
  parts.ui.setupUi(parts.window.get());
  parts.delegate = std::make_unique<WindowDelegateAdapter>(*this);
  parts.window->setDelegate(parts.delegate.get());
  graphView = parts.ui.graphView;
  connect(parts.ui.printPlot_action, &QAction::triggered, this, [this] { printPlot(); });
  connect(parts.ui.exportToPDF_action, &QAction::triggered, this,
          [this] { exportToPDF(m_windowParts->ui.exportToPDF_action); });
  connect(parts.ui.exportToPNG_action, &QAction::triggered, this,
          [this] { exportToPNG(m_windowParts->ui.exportToPNG_action); });
  connect(parts.ui.exportData_action, &QAction::triggered, this,
          [this] { exportData(m_windowParts->ui.exportData_action); });
  // Runs once the view and actions are in place.
  awakeFromNib();
  windowDidLoad();
}

// Empties dataPoints, so data has to be filled in after the window is loaded; points stored
// earlier are lost here.
void ZRK_XYPlotter::awakeFromNib() {
  dataPoints.clear();
  m_zoomAnnotation.reset();
  dragStart = QPointF(0, 0);
  dragEnd = QPointF(0, 0);
}

void ZRK_XYPlotter::windowDidLoad() {}

void ZRK_XYPlotter::windowDidBecomeKey(QWidget* window) {
  if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
    main->centralWidget()->setFocus(Qt::ActiveWindowFocusReason);
  NotificationCenter::defaultCenter().postNotificationName(kPlotWindowMadeKey, window);
}

void ZRK_XYPlotter::windowDidResignKey(QWidget* window) {
  NotificationCenter::defaultCenter().postNotificationName(kPlotWindowResignedKey, window);
}

// Refuses any window but its own and leaves the graph untouched in that case.
bool ZRK_XYPlotter::windowShouldClose(QWidget* window) {
  if (!m_windowParts || window != m_windowParts->window.get()) return false;
  killGraph();
  NotificationCenter::defaultCenter().postNotificationName(kPlotWindowClosed,
                                                           QVariant(m_plotIdentifier));
  return true;
}

// Also works when no window was ever loaded: the data is cleared and the notification still goes
// out.
void ZRK_XYPlotter::closePlot() {
  killGraph();
  if (m_windowParts) m_windowParts->window->closeWindow();
  NotificationCenter::defaultCenter().postNotificationName(kPlotWindowClosed,
                                                           QVariant(m_plotIdentifier));
}

// Can be called again: the second time the view is already null and the rest finds nothing left to
// do. The graph itself is not released here.
void ZRK_XYPlotter::killGraph() {
  m_outputs.cancel();
  removeValueLabel();
  dataPoints.clear();
  if (graphView) {
    graphView->hide();
    // Ends the window's ownership of the view. Without this, both the window and removedGraphView
    // would delete it.
    graphView->setParent(nullptr);
    graphView->setHostedGraph(nullptr);
    // Kept until the controller goes: the close that tore it down may have come from the view's
    // own events.
    if (m_windowParts) m_windowParts->removedGraphView.reset(graphView.data());
    // Printing and setupGraph test this pointer and skip the view from now on.
    graphView = nullptr;
  }
}
