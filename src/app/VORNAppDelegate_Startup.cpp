#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/ObservedKeys.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Alerts.h"
#include "ext/Bookmarks.h"
#include "ext/Files.h"
#include "platform/hid/HidDevice.h"
#include "platform/loop/Timer.h"
#include "platform/text/Localization.h"
#include "platform/text/StandardFolders.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

// The style's own disabled form of a dark image stays nearly as dark, so the disabled button would
// look enabled beside its greyed neighbours: the image fades the way their titles do.
QIcon dimmedWhenDisabled(const QPixmap& image) {
  QPixmap faded(image.size());
  faded.setDevicePixelRatio(image.devicePixelRatio());
  faded.fill(Qt::transparent);
  {
    QPainter painter(&faded);
    painter.setOpacity(0.3);
    painter.drawPixmap(0, 0, image);
  }
  QIcon icon(image);
  icon.addPixmap(faded, QIcon::Disabled);
  return icon;
}

}  // namespace

QString VORNAppDelegate::myPrefsPath() const {
  return KTStrLib::systemPathToDirectory(StandardFolders::temporary(), StandardFolders::kLibrary,
                                         QStringLiteral("Preferences/MacVORN_preferences.plist"));
}

bool VORNAppDelegate::preferencesExists() const {
  return KTStrLib::fileSystemItemExistsAtPath(myPrefsPath());
}

void VORNAppDelegate::applicationDidFinishLaunching() {
  const QString path = myPrefsPath();
  std::unique_ptr<VORNPrefs> loaded;
  if (preferencesExists()) {
    bool readable = false;
    loaded = VORNPrefs::initFromFile(path, &readable);
    if (!readable) {
      // Nothing the user had is lost: the file that cannot be loaded stays beside the new one.
      VORNPrefs::keepUnreadableFile(path);
      loaded->savePreferences(path);
    }
  } else {
    loaded = VORNPrefs::initWithHardDefaults();
    loaded->savePreferences(path);
  }
  prefs = loaded.release();
  prefs->setParent(this);

  prefsCpy = VORNPrefs::init().release();
  prefsCpy->setParent(this);
  prefsCpy->cpyPreferences(*prefs);

  localVorn = new VORNDevice(nullptr, false, this);
  plots.clear();

  if (stat_field) {
    stat_field->setEnabled(false);
    stat_field->setText(Localization::tr("vorn_disconnected"));
  }

  VORNDeviceInit();

  KTVStrLib::adjustHeight(start_stop_btn, 8.0, 0.0);

  showMini = false;
  editingPrefs = false;
  VORNTimer.reset();
  m_StartupVORNTimer.reset();

  if (calc_btn) calc_btn->setHidden(true);
  if (startFile_menu) startFile_menu->setText(Localization::tr("menu_status_start"));
  if (stopFile_menu) stopFile_menu->setText(Localization::tr("menu_status_stop"));

  registerPlotObservers();

  if (!prefs->startOnConnect()) displayValues(localVorn->readData());

  if (prefs->resumeRecording() && !prefs->file_pathBookmark().isNull()) {
    prefs->setFile_path(KTStrLib::ssPathFromBookmark(prefs->file_pathBookmark()));
    localVorn->setRecording(KTStrLib::fileSystemItemExistsAtPath(prefs->file_path()));
  }

  resetGUI();
  ColorDisplayFields(ReadingDisplay::palette(false), localVorn->readData());

  // The interval text before the preferences sheet first fills it: the live interval.
  showLiveInterval();
  // The pause/resume button has no title; without its image it would stand empty until the first
  // pause.
  updatePauseImage();
}

void VORNAppDelegate::applicationWillTerminate() {
  if (m_terminated) return;
  m_terminated = true;
  if (prefs) prefs->savePreferences(myPrefsPath());
  if (localVorn && localVorn->connected() && localVorn->deviceRef())
    localVorn->deviceRef()->close();
  closeAllPlots();
  plots.clear();
}

void VORNAppDelegate::observeValueForKeyPath(const QString& keyPath, const QVariant&) {
  using Keys = ObservedKeys;
  const auto device = [&](QLatin1String key) {
    return keyPath == Keys::keyPath(Keys::kLocalVorn, key);
  };
  const auto own = [&](QLatin1String key) { return keyPath == Keys::keyPath(Keys::kSelf, key); };
  if (device(Keys::kConnected)) {
    if (localVorn->connected()) {
      if (prefs->startOnConnect()) {
        StartupVORNTimer(nullptr);
      } else {
        resetGUI();
        if (stat_field) stat_field->setText(Localization::tr("vorn_connected"));
      }
    } else {
      resetGUI();
      StopVORNTimer(nullptr);
      if (stat_field) stat_field->setText(Localization::tr("vorn_disconnected"));
      prefs->handleAlarm(*localVorn, true);
    }
  } else if (device(Keys::kRecording) || device(Keys::kWriteFailed)) {
    resetGUI();
  } else if (device(Keys::kPaused)) {
    resetGUI();
    updatePauseImage();
  } else if (own(Keys::kEtHours) || own(Keys::kEtMinutes) || own(Keys::kEtSeconds)) {
    resetGUI();
    if (duration_field) duration_field->setText(DisplayStringForInterval());
  }
}

void VORNAppDelegate::updatePauseImage() {
  if (!file_pause_play_btn || !localVorn) return;
  QString path;
  const bool found =
      badgeFilePath(localVorn->paused() ? "buttonsPlay" : "buttonsPause", std::nullopt, path);
  file_pause_play_btn->setIcon(found ? dimmedWhenDisabled(QPixmap(path)) : QIcon());
}
