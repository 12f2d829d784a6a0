#include "app/VORNAppDelegate.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>

#include "app/SensorExchange.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/loop/RunLoop.h"
#include "platform/loop/Timer.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/ZRK_XYPlotter.h"
#include "ui_MainWindow.h"
#include "ui_MiniWindow.h"

VORNAppDelegate::VORNAppDelegate(QObject* parent)
    : QObject(parent), m_exchange(std::make_unique<SensorExchange>()) {
  loadInterface();
  connectCommands();
}

VORNAppDelegate::~VORNAppDelegate() {
  // No observer reaction may reach the half-destroyed controller, and the HID manager, whose
  // callbacks take the device object as context, goes before it.
  if (localVorn) disconnect(localVorn, nullptr, this, nullptr);
  disconnect(this, &VORNAppDelegate::valueChanged, nullptr, nullptr);
  m_exchange.reset();
  if (m_miniWindow) m_miniWindow->removeEventFilter(this);
  NotificationCenter::defaultCenter().removeObserver(this);
  if (auto* mainWindow = qobject_cast<DelegatingWindow*>(m_window.get()))
    mainWindow->setDelegate(nullptr);
  // Open plot windows go first; their closing must not reach the controller.
  deleteClosingPlots();
  plots.clear();
}

void VORNAppDelegate::loadInterface() {
  auto mainWindow = std::make_unique<DelegatingWindow>();
  mainWindow->setDelegate(this);
  m_window = std::move(mainWindow);
  m_mainUi = std::make_unique<Ui::MainWindow>();
  m_mainUi->setupUi(m_window.get());
  window = m_window.get();

  // A tool window: small, kept out of the task bar, floating when the preferences say so.
  m_miniWindow = std::make_unique<QWidget>(nullptr, Qt::Tool);
  m_miniUi = std::make_unique<Ui::MiniWindow>();
  m_miniUi->setupUi(m_miniWindow.get());
  miniWindow = m_miniWindow.get();
  miniWindow->installEventFilter(this);

  const Ui::MainWindow& ui = *m_mainUi;
  stat_field = ui.stat_field;
  tempc_field = ui.tempc_field;
  tempf_field = ui.tempf_field;
  rh_field = ui.rh_field;
  dpc_field = ui.dpc_field;
  dpf_field = ui.dpf_field;
  date_field = ui.date_field;
  file_stat_field = ui.file_stat_field;
  calc_btn = ui.calc_btn;
  file_record_btn = ui.file_record_btn;
  file_pause_play_btn = ui.file_pause_play_btn;
  file_stop_btn = ui.file_stop_btn;
  file_plot_btn = ui.file_plot_btn;
  start_stop_btn = ui.start_stop_btn;
  read_timing_btn = ui.read_timing_btn;
  show_prefs_btn = ui.show_prefs_btn;
  show_mini_btn = ui.show_mini_btn;
  reset_menu = ui.reset_menu;
  startFile_menu = ui.startFile_menu;
  playPause_menu = ui.playPause_menu;
  stopFile_menu = ui.stopFile_menu;
  plotCurrentFile_menu = ui.plotCurrentFile_menu;
  plotPreviousFile_menu = ui.plotPreviousFile_menu;
  closePlotMenu = ui.closePlotMenu;
  exportPlotMenu = ui.exportPlotMenu;
  prefs_menu = ui.prefs_menu;
  mini_menu = ui.mini_menu;
  duration_field = ui.duration_field;

  // The label columns of the three groups line up.
  QLabel* const labels[] = {ui.tempLabel, ui.dewLabel,      ui.rhLabel,  ui.dateLabel,
                            ui.statLabel, ui.durationLabel, ui.fileLabel};
  int labelWidth = 0;
  for (const QLabel* label : labels) labelWidth = std::max(labelWidth, label->sizeHint().width());
  for (QLabel* label : labels) label->setMinimumWidth(labelWidth);

  const Ui::MiniWindow& mini = *m_miniUi;
  temp_field = mini.temp_field;
  dpt_field = mini.dpt_field;
  temp_field_s = mini.temp_field_s;
  dpt_field_s = mini.dpt_field_s;
  rhm_field = mini.rhm_field;
  mini_btn = mini.mini_btn;

  // Room for a value's widest form, so the mini window does not change size as the values do.
  for (QLabel* value : {mini.temp_field, mini.dpt_field, mini.rhm_field})
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("188.8")));

  // The unit labels stay readable on the mini window's black.
  for (QLabel* label : {mini.temp_field_s, mini.dpt_field_s, mini.rhm_field_s}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(Qt::lightGray));
    label->setPalette(palette);
  }
}

void VORNAppDelegate::connectCommands() {
  auto onClick = [this](QPushButton* button, void (VORNAppDelegate::*command)(QObject*)) {
    connect(button, &QPushButton::clicked, this,
            [this, button, command] { (this->*command)(button); });
  };
  auto onTrigger = [this](QAction* item, void (VORNAppDelegate::*command)(QObject*)) {
    connect(item, &QAction::triggered, this, [this, item, command] { (this->*command)(item); });
  };
  onClick(start_stop_btn, &VORNAppDelegate::StartVORNTimer);
  onClick(calc_btn, &VORNAppDelegate::ReadVORN);
  onTrigger(reset_menu, &VORNAppDelegate::ResetVORN);
  onClick(file_record_btn, &VORNAppDelegate::RecordToFile);
  onTrigger(startFile_menu, &VORNAppDelegate::RecordToFile);
  onClick(file_pause_play_btn, &VORNAppDelegate::TogglePlayPause);
  onTrigger(playPause_menu, &VORNAppDelegate::TogglePlayPause);
  onClick(file_stop_btn, &VORNAppDelegate::StopRecording);
  onTrigger(stopFile_menu, &VORNAppDelegate::StopRecording);
  onClick(file_plot_btn, &VORNAppDelegate::PlotCurrentFile);
  onTrigger(plotCurrentFile_menu, &VORNAppDelegate::PlotCurrentFile);
  onTrigger(plotPreviousFile_menu, &VORNAppDelegate::PlotPreviousFile);
  onTrigger(closePlotMenu, &VORNAppDelegate::CloseWindow);
  onTrigger(exportPlotMenu, &VORNAppDelegate::exportPlotToPNG);
  onClick(show_prefs_btn, &VORNAppDelegate::showPrefsSheet);
  onTrigger(prefs_menu, &VORNAppDelegate::showPrefsSheet);
  // The interval is edited in the preferences sheet.
  onClick(read_timing_btn, &VORNAppDelegate::showPrefsSheet);
  onClick(show_mini_btn, &VORNAppDelegate::showMiniWindow);
  onTrigger(mini_menu, &VORNAppDelegate::showMiniWindow);
  onClick(mini_btn, &VORNAppDelegate::showMainWindow);
  onTrigger(m_mainUi->main_menu, &VORNAppDelegate::showMainWindow);
  connect(m_mainUi->quit_menu, &QAction::triggered, this, [] {
    RunLoop::main().beginTermination();
    QCoreApplication::quit();
  });
}

bool VORNAppDelegate::eventFilter(QObject* watched, QEvent* event) {
  // Without a dock or a menu bar of its own, a process whose only window was closed could not be
  // reached again: closing the standing-in mini window brings the main window back.
  if (watched == miniWindow && event->type() == QEvent::Close && showMini) {
    showMainWindow(nullptr);
  }
  return QObject::eventFilter(watched, event);
}
