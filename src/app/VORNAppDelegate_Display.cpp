#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "app/ReadingDisplay.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "app/WindowPlace.h"
#include "platform/text/Localization.h"
#include "platform/text/Resources.h"

namespace {

// The mini window's dress.
const QColor kBlack = QColor(Qt::black);
const QColor kLightGray = QColor(0xaa, 0xaa, 0xaa);

// Text fields are line edits or labels; each paints its text and background with other roles.
void setTextColor(QWidget* field, const std::optional<QColor>& color) {
  if (!field || !color) return;
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, *color);
  palette.setColor(QPalette::WindowText, *color);
  field->setPalette(palette);
}

void setBackgroundColor(QWidget* field, const QColor& color) {
  if (!field) return;
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, color);
  palette.setColor(QPalette::Window, color);
  field->setPalette(palette);
  if (qobject_cast<QLabel*>(field)) field->setAutoFillBackground(true);
}

void setText(QLineEdit* field, const QString& text) {
  if (field) field->setText(text);
}

void setText(QLabel* field, const QString& text) {
  if (field) field->setText(text);
}

void setEnabled(QWidget* control, bool enabled) {
  if (control) control->setEnabled(enabled);
}

void setEnabled(QAction* item, bool enabled) {
  if (item) item->setEnabled(enabled);
}

// A window that goes keeps the place of its frame and states it again when it comes back; left to
// the window manager, it would come back a little further each time.
void keepPlace(const QWidget* window, std::optional<QPoint>& place) {
  if (window && window->isVisible()) place = window->frameGeometry().topLeft();
}

void restorePlace(QWidget* window, const std::optional<QPoint>& place) {
  if (window && !window->isVisible() && place) WindowPlace::moveFrame(*window, *place);
}

}  // namespace

bool VORNAppDelegate::applicationShouldTerminateAfterLastWindowClosed() const { return !showMini; }

void VORNAppDelegate::showMiniWindow(QObject*) {
  showMini = true;
  QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
  initMiniWindow();
  keepPlace(window, m_windowPlace);
  if (window) window->hide();
}

void VORNAppDelegate::showMainWindow(QObject*) {
  if (window) {
    restorePlace(window, m_windowPlace);
    window->show();
    window->raise();
    window->activateWindow();
  }
  dismissMiniWindow();
  showMini = false;
  QGuiApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

bool VORNAppDelegate::windowShouldClose(QWidget* w) {
  if (w == window) keepPlace(window, m_windowPlace);
  return true;
}

void VORNAppDelegate::initMiniWindow() {
  if (!miniWindow) return;
  setBackgroundColor(miniWindow, kBlack);
  miniWindow->setAutoFillBackground(true);
  if (mini_btn) {
    QPalette palette = mini_btn->palette();
    palette.setColor(QPalette::Button, kLightGray);
    palette.setColor(QPalette::ButtonText, kBlack);
    mini_btn->setPalette(palette);
  }
  const bool floats = prefs ? prefs->miniWindowFloats() : false;
  // Changing window flags re-creates the native window, so only do it when they change.
  if (miniWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != floats)
    miniWindow->setWindowFlag(Qt::WindowStaysOnTopHint, floats);
  restorePlace(miniWindow, m_miniWindowPlace);
  miniWindow->show();
  miniWindow->raise();
  miniWindow->activateWindow();
}

void VORNAppDelegate::dismissMiniWindow() {
  keepPlace(miniWindow, m_miniWindowPlace);
  if (miniWindow) miniWindow->close();
}

void VORNAppDelegate::resetGUI() {
  const bool connected = localVorn && localVorn->connected();
  const bool recording = localVorn && localVorn->recording();
  const bool paused = localVorn && localVorn->paused();

  setEnabled(reset_menu, connected);
  setEnabled(startFile_menu, connected && !recording);
  setEnabled(playPause_menu, recording);
  setEnabled(stopFile_menu, recording);
  setEnabled(plotCurrentFile_menu, recording);
  setEnabled(stat_field, connected);
  setEnabled(file_record_btn, connected && !recording);
  setEnabled(file_pause_play_btn, recording);
  setEnabled(file_stop_btn, recording);
  setEnabled(file_plot_btn, recording);
  setEnabled(start_stop_btn, connected);
  setEnabled(show_prefs_btn, true);
  setEnabled(show_mini_btn, true);
  // The other ways into the preferences sheet and the mini window say what their buttons say.
  setEnabled(prefs_menu, true);
  setEnabled(read_timing_btn, true);
  setEnabled(mini_menu, true);

  if (playPause_menu)
    playPause_menu->setText(Localization::tr(paused ? "menu_status_resume" : "menu_status_pause"));
  if (file_stat_field) {
    QString status;
    if (localVorn && localVorn->writeFailed())
      status = Localization::tr("file_write_error");
    else if (recording && paused)
      status = Localization::tr("file_paused");
    else if (recording)
      status = Localization::tr("file_recording");
    else
      status = Localization::tr("file_not_recording");
    file_stat_field->setText(status);
  }
}

void VORNAppDelegate::disableGUI() {
  setEnabled(reset_menu, false);
  setEnabled(file_record_btn, false);
  setEnabled(start_stop_btn, false);
  setEnabled(show_prefs_btn, false);
  setEnabled(show_mini_btn, false);
  setEnabled(prefs_menu, false);
  setEnabled(read_timing_btn, false);
  setEnabled(mini_menu, false);
  setEnabled(stat_field, true);
}

void VORNAppDelegate::displayValues(const VORNData& reading) {
  const ReadingDisplay::Texts texts = ReadingDisplay::texts(reading, prefs);
  setText(tempc_field, texts.tempc);
  setText(tempf_field, texts.tempf);
  setText(rh_field, texts.rh);
  setText(dpc_field, texts.dpc);
  setText(dpf_field, texts.dpf);
  if (texts.date) setText(date_field, *texts.date);
  setText(temp_field, texts.temp);
  setText(temp_field_s, texts.temp_s);
  setText(dpt_field, texts.dpt);
  setText(dpt_field_s, texts.dpt_s);
  setText(rhm_field, texts.rhm);

  ColorDisplayFields(ReadingDisplay::palette(VORNTimerStarted()), reading);
}

void VORNAppDelegate::ColorDisplayFields(const ReadingDisplay::Palette& palette,
                                         const VORNData& reading) {
  const ReadingDisplay::Colours colours =
      ReadingDisplay::colours(palette, reading, prefs, VORNTimerStarted());
  setTextColor(tempc_field, colours.tempc);
  setTextColor(tempf_field, colours.tempf);
  setTextColor(rh_field, colours.rh);
  setTextColor(dpc_field, colours.dpc);
  setTextColor(dpf_field, colours.dpf);
  setTextColor(date_field, colours.date);
  setTextColor(temp_field, colours.temp);
  setTextColor(dpt_field, colours.dpt);
  setTextColor(rhm_field, colours.rhm);
  for (QWidget* field : {static_cast<QWidget*>(tempc_field), static_cast<QWidget*>(tempf_field),
                         static_cast<QWidget*>(rh_field), static_cast<QWidget*>(dpc_field),
                         static_cast<QWidget*>(dpf_field), static_cast<QWidget*>(date_field)})
    setBackgroundColor(field, colours.background);
}

bool VORNAppDelegate::badgeFilePath(const QString& name, const std::optional<QString>& folderName,
                                    QString& fullpath) const {
  for (const QString& path :
       Resources::pathsForResourcesOfType(QStringLiteral("png"), folderName.value_or(QString()))) {
    if (QFileInfo(path).completeBaseName() == name) {
      fullpath = path;
      return true;
    }
  }
  return false;
}
