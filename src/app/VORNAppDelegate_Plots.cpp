#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <algorithm>

#include "app/PlotTable.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/loop/Panels.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/text/Localization.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/VORNTempPlotter.h"
#include "ui_MainWindow.h"

void VORNAppDelegate::PlotCurrentFile(QObject*) {
  if (!localVorn || !localVorn->recording()) return;
  openPlot(QUrl::fromLocalFile(prefs->file_path()));
}

void VORNAppDelegate::PlotPreviousFile(QObject*) {
  // Over the window it was chosen from: the main window may be closed or hidden.
  QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : window;
  const std::optional<QString> chosen = Panels::main().runOpenPanel({}, over);
  if (!chosen) return;
  openPlot(QUrl::fromLocalFile(*chosen));
}

void VORNAppDelegate::openPlot(const QUrl& location) {
  const QString identifier = PlotTable::nextIdentifier(plots);
  ZRK_XYPlotter& plot =
      *(plots[identifier] = VORNTempPlotter::initWithDataFile(location, identifier));
  addPlotMenus(plot);
  adjustWindowMenus(plot.window());
}

void VORNAppDelegate::addPlotMenus(ZRK_XYPlotter& plot) {
  // Each window carries its own menu bar here, so the plot window's holds the application's
  // commands a user reaches from any window (the main window may be closed); the actions are the
  // main window's own, so their enabling and titles are the same and their shortcuts work while
  // the plot window is key.
  QWidget* plotWindow = plot.window();
  if (!plotWindow) return;
  auto* file = plotWindow->findChild<QMenu*>(QStringLiteral("plotFileMenu"));
  auto* windows = plotWindow->findChild<QMenu*>(QStringLiteral("plotWindowMenu"));
  if (!file || !windows) {
    plotWindow->addActions({plotPreviousFile_menu, exportPlotMenu, closePlotMenu,
                            m_mainUi->quit_menu, m_mainUi->main_menu, mini_menu});
    return;
  }
  QAction* first = file->actions().value(0);
  file->insertAction(first, plotPreviousFile_menu);
  file->insertSeparator(first);
  file->addSeparator();
  file->addAction(exportPlotMenu);
  file->addAction(closePlotMenu);
  file->addSeparator();
  file->addAction(m_mainUi->quit_menu);
  windows->addAction(m_mainUi->main_menu);
  windows->addAction(mini_menu);
}

void VORNAppDelegate::adjustWindowMenus(QWidget* w) {
  const PlotTable::MenuItems items =
      PlotTable::menuItems(windowIsPlot(w) ? std::optional(windowName(w)) : std::nullopt);
  if (closePlotMenu) {
    closePlotMenu->setText(items.closeTitle);
    closePlotMenu->setEnabled(items.enabled);
  }
  if (exportPlotMenu) {
    exportPlotMenu->setText(items.exportTitle);
    exportPlotMenu->setEnabled(items.enabled);
  }
}

bool VORNAppDelegate::windowIsPlot(QWidget* w) const { return w && plotFromWindow(w); }

ZRK_XYPlotter* VORNAppDelegate::plotFromWindow(QWidget* w) const {
  return PlotTable::plotWithWindow(plots, w,
                                   [](ZRK_XYPlotter& plot) -> QWidget* { return plot.window(); });
}

QString VORNAppDelegate::windowName(QWidget* w) const { return w ? w->windowTitle() : QString(); }

void VORNAppDelegate::plotWindowMadeKey(const Notification& notification) {
  adjustWindowMenus(qobject_cast<QWidget*>(notification.objectAsQObject()));
}

void VORNAppDelegate::plotWindowResignedKey(const Notification& notification) {
  adjustWindowMenus(qobject_cast<QWidget*>(notification.objectAsQObject()));
}

void VORNAppDelegate::plotWasClosed(const Notification& notification) {
  const auto entry = plots.find(notification.object.toString());
  if (entry == plots.end()) return;
  // The closing window still resigns key and its close returns after this: the controller goes
  // once the event loop comes back.
  ZRK_XYPlotter* plot = entry->second.release();
  plots.erase(entry);
  plot->deleteLater();
  std::erase_if(m_closingPlots, [](const QPointer<ZRK_XYPlotter>& p) { return p.isNull(); });
  m_closingPlots.emplace_back(plot);
}

void VORNAppDelegate::windowDidBecomeKey(QWidget* w) { adjustWindowMenus(w); }

void VORNAppDelegate::exportPlotToPNG(QObject*) {
  QWidget* key = QApplication::activeWindow();
  if (!windowIsPlot(key)) return;
  ZRK_XYPlotter* plot = plotFromWindow(key);
  Panels::SavePanelRequest request;
  request.allowedTypes = {QStringLiteral("png")};
  const std::optional<QString> chosen = Panels::main().runSavePanel(request, key);
  if (!chosen) return;
  // The modal panel may have let the plot close; look it up again.
  if (plotFromWindow(key) != plot) return;
  plot->exportToPNGFile(QUrl::fromLocalFile(*chosen));
}

void VORNAppDelegate::CloseWindow(QObject*) {
  QWidget* key = QApplication::activeWindow();
  if (!key) return;
  if (auto* delegating = qobject_cast<DelegatingWindow*>(key)) {
    delegating->performClose();
  } else {
    key->close();
  }
}

bool VORNAppDelegate::ClosePlot(const QString& identifier) {
  const auto entry = plots.find(identifier);
  if (entry == plots.end()) return false;
  // The close removes the entry while closePlot still runs; the plot itself goes later.
  entry->second->closePlot();
  return true;
}

void VORNAppDelegate::registerPlotObservers() {
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.addObserver(this, ZRK_XYPlotter::kPlotWindowMadeKey,
                     [this](const Notification& n) { plotWindowMadeKey(n); });
  center.addObserver(this, ZRK_XYPlotter::kPlotWindowResignedKey,
                     [this](const Notification& n) { plotWindowResignedKey(n); });
  center.addObserver(this, ZRK_XYPlotter::kPlotWindowClosed,
                     [this](const Notification& n) { plotWasClosed(n); });
}

void VORNAppDelegate::closeAllPlots() {
  QStringList identifiers;
  for (const auto& [identifier, plot] : plots) identifiers << identifier;
  for (const QString& identifier : identifiers) ClosePlot(identifier);
  // Every close has returned; nothing is left to wait for.
  deleteClosingPlots();
}

void VORNAppDelegate::deleteClosingPlots() {
  // A plot deleted before its deferred deletion comes takes that deletion with it.
  for (const QPointer<ZRK_XYPlotter>& plot : m_closingPlots) delete plot.data();
  m_closingPlots.clear();
}
