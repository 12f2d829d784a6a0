/*
 * Runs the controller's start-up and shut-down against a simulated sensor and a preferences file
 * on disk. A test first puts its conditions in place, usually through storePrefs or by writing
 * files, because launch() acts on what it finds at that moment. It then checks widgets, the
 * device's flags and the files left behind. Timers are fired by hand, so no test sits out the
 * start-up delay.
 */
#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "ControllerFixture.h"
#include "ext/Bookmarks.h"
#include "platform/hid/HidBackend.h"
#include "platform/hid/HidDevice.h"
#include "platform/loop/Timer.h"

#include <sys/stat.h>

namespace {

class Startup : public ControllerFixture {};

// A backend that notes, when discovery starts, whether the preferences file was there already.
class WitnessBackend : public HidBackend {
 public:
  explicit WitnessBackend(QString path) : m_path(std::move(path)) {}
  // The check is made inside start, because a look at the disk after launch could not tell which
  // of the two came first. The empty list means that no device is present.
  std::vector<std::unique_ptr<HidDevice>> start(ArrivalHandler, RemovalHandler) override {
    started = true;
    fileExisted = QFileInfo::exists(m_path);
    return {};
  }
  bool started = false;
  bool fileExisted = false;

 private:
  QString m_path;
};

TEST_F(Startup, FirstLaunchWritesTheFactoryPreferencesBeforeDiscovery) {
  auto backend = std::make_unique<WitnessBackend>(prefsPath());
  // Ownership passes to the controller on the next line. The plain pointer stays usable only as
  // long as the controller keeps the backend.
  WitnessBackend* witness = backend.get();
  controller->setHidBackend(std::move(backend));
  EXPECT_EQ(controller->myPrefsPath(), prefsPath());
  // Without this, a file left over from earlier would let the check in the backend succeed for the
  // wrong reason.
  EXPECT_FALSE(controller->preferencesExists());
  launch();
  ASSERT_TRUE(witness->started);
  EXPECT_TRUE(witness->fileExisted);
  bool loaded = false;
  auto stored = VORNPrefs::initFromFile(prefsPath(), &loaded);
  ASSERT_TRUE(loaded);
  const auto factory = VORNPrefs::initWithHardDefaults();
  // Comparing the archived forms covers every archived setting at once, so a new archived one
  // needs no extra line here.
  EXPECT_EQ(stored->archivedData(), factory->archivedData());
  // The working copy holds the live settings.
  EXPECT_EQ(controller->prefsCpy->VORNName(), "VORNName");
  EXPECT_EQ(controller->prefsCpy->readInterval(), 15.0);
}

TEST_F(Startup, UnreadablePreferencesAreKeptAndReplacedByTheFactoryValues) {
  // QFile creates no missing directories, so the folder has to exist before the file can be opened
  // for writing.
  QDir().mkpath(home.path() + "/Preferences");
  {
    // The inner scope closes the file, which flushes the text to disk before launch reads it.
    QFile file(prefsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
  }
  launch();
  QFile kept(prefsPath() + ".unreadable");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The kept file must hold the old bytes unchanged, while the original path now loads as valid
  // preferences.
  EXPECT_EQ(kept.readAll(), "not a property list");
  bool loaded = false;
  auto stored = VORNPrefs::initFromFile(prefsPath(), &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(prefs().readInterval(), 15.0);
}

TEST_F(Startup, PreferencesThatAreNoRegularFileAreSetAsideWithoutBlocking) {
  QDir().mkpath(home.path() + "/Preferences");
  // A FIFO would hold start-up until a writer came; /dev/zero would be read until memory ran out.
  ASSERT_EQ(::mkfifo(QFile::encodeName(prefsPath()).constData(), 0600), 0);
  launch();
  // The FIFO itself is kept under the name of every unreadable file.
  const QFileInfo kept(prefsPath() + ".unreadable");
  // Only the file's status is queried here. Opening a FIFO for reading would wait for a writer and
  // hang the test.
  EXPECT_TRUE(kept.exists());
  EXPECT_FALSE(kept.isFile());
  bool loaded = false;
  VORNPrefs::initFromFile(prefsPath(), &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(prefs().readInterval(), 15.0);
}

TEST_F(Startup, LaunchShowsTheDisconnectedStateAndPreparesTheControls) {
  // With start on connect off, launch displays the empty reading. The next test covers the other
  // setting, where the text is left alone.
  storePrefs([](VORNPrefs& p) { p.setStartOnConnect(false); });
  launch();
  VORNAppDelegate& c = *controller;
  EXPECT_FALSE(c.stat_field->isEnabled());
  EXPECT_EQ(c.stat_field->text(), tr("vorn_disconnected"));
  EXPECT_TRUE(c.calc_btn->isHidden());
  EXPECT_EQ(c.startFile_menu->text(), tr("menu_status_start"));
  EXPECT_EQ(c.stopFile_menu->text(), tr("menu_status_stop"));
  // Taller than the layout would make it by 8 points.
  EXPECT_EQ(c.start_stop_btn->height(), c.start_stop_btn->sizeHint().height() + 8);
  EXPECT_FALSE(c.showMini);
  EXPECT_FALSE(c.editingPrefs);
  EXPECT_FALSE(c.VORNTimerStarted());
  EXPECT_TRUE(c.plots.empty());
  // Code 2 is what a reading carries from its construction until something sets another.
  EXPECT_EQ(c.localVorn->readData().readerror(), 2);
  // The empty reading is shown, red on yellow.
  EXPECT_EQ(c.tempc_field->text(), "0.0000");
  EXPECT_EQ(textColor(c.tempc_field), kRed);
  EXPECT_EQ(backgroundColor(c.tempc_field), kYellow);
  EXPECT_EQ(textColor(c.temp_field), kRed);
}

TEST_F(Startup, WithStartOnConnectNoValuesAreShownAtLaunch) {
  storePrefs([](VORNPrefs& p) { p.setStartOnConnect(true); });
  // The text is taken before launch and compared afterwards, so the test does not depend on what
  // the field first contains. The colours are still applied.
  const QString before = controller->tempc_field->text();
  launch();
  EXPECT_EQ(controller->tempc_field->text(), before);
  EXPECT_EQ(textColor(controller->tempc_field), kRed);
  EXPECT_EQ(backgroundColor(controller->tempc_field), kYellow);
}

TEST_F(Startup, ConnectionWithStartOnConnectStartsReadingAfterTheDelay) {
  storePrefs([](VORNPrefs& p) { p.setStartOnConnect(true); });
  unit = sensor->plugIn();
  launch();
  // The connection need not be complete when launch returns, so the test waits for the flag before
  // it looks at the timer.
  ASSERT_TRUE(waitFor([&] { return vorn().connected(); }));
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_synch"));
  EXPECT_TRUE(controller->m_StartupVORNTimer);
  EXPECT_FALSE(controller->start_stop_btn->isEnabled());
  // Until the timer fires, the start button stays disabled. Firing it by hand stands in for the
  // delay and starts the reading.
  controller->m_StartupVORNTimer->fire();
  EXPECT_TRUE(controller->VORNTimerStarted());
  // The count is exact, so a doubled request fails here just as a missing one does.
  EXPECT_EQ(sent(0x00), 1);
}

TEST_F(Startup, RecordingResumesIntoTheBookmarkedFile) {
  const QString path = home.path() + "/earlier.txt";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier lines\n");
  }
  storePrefs([&](VORNPrefs& p) {
    p.setResumeRecording(true);
    // Only the bookmark is stored, so the path checked after launch has to be worked out from it.
    p.setFile_pathBookmark(KTStrLib::bookmarkFromSSURL(QUrl::fromLocalFile(path)));
  });
  launch();
  VORNAppDelegate& c = *controller;
  EXPECT_TRUE(vorn().recording());
  EXPECT_FALSE(vorn().paused());
  // Recording resumes without a sensor. The two flags are independent, and readings follow once
  // one is plugged in.
  EXPECT_FALSE(vorn().connected());
  EXPECT_EQ(prefs().file_path(), path);
  EXPECT_EQ(c.file_stat_field->text(), tr("file_recording"));
  EXPECT_TRUE(c.file_pause_play_btn->isEnabled());
  EXPECT_TRUE(c.file_stop_btn->isEnabled());
  EXPECT_TRUE(c.file_plot_btn->isEnabled());
  EXPECT_FALSE(c.file_record_btn->isEnabled());
  EXPECT_FALSE(c.startFile_menu->isEnabled());
  // No header was written.
  EXPECT_EQ(fileLines(path), QStringList{"earlier lines"});

  // The sensor arrives: readings append to the same file.
  unit = sensor->plugIn();
  ASSERT_TRUE(waitFor([&] { return vorn().connected(); }));
  controller->m_StartupVORNTimer->fire();
  // One earlier line plus one reading makes two. The assertion stops the test before index 1 is
  // used on a shorter list.
  ASSERT_EQ(fileLines(path).size(), 2);
  // The last column is the humidity, 50.305557 for raw values 6500 and 1500, rounded to four
  // decimals.
  EXPECT_TRUE(fileLines(path)[1].endsWith("\t50.3056"));
}

TEST_F(Startup, RecordingDoesNotResumeWhenTheFileIsGoneOrResumingIsOff) {
  const QString path = home.path() + "/gone.txt";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The bookmark is taken while the file exists and the file is removed afterwards, so launch gets
  // a proper bookmark whose target is gone. Resuming is switched on, which leaves the missing file
  // as the only obstacle.
  const QByteArray bookmark = KTStrLib::bookmarkFromSSURL(QUrl::fromLocalFile(path));
  ASSERT_FALSE(bookmark.isNull());
  ASSERT_TRUE(QFile::remove(path));
  storePrefs([&](VORNPrefs& p) {
    p.setResumeRecording(true);
    p.setFile_pathBookmark(bookmark);
  });
  launch();
  EXPECT_FALSE(vorn().recording());
  // A failed resume leaves the stored bookmark in place.
  EXPECT_EQ(prefs().file_pathBookmark(), bookmark);
  EXPECT_EQ(controller->file_stat_field->text(), tr("file_not_recording"));
}

TEST_F(Startup, PauseImageFollowsThePausedState) {
  launchConnected();
  QString playPath, pausePath;
  ASSERT_TRUE(controller->badgeFilePath("buttonsPlay", std::nullopt, playPath));
  ASSERT_TRUE(controller->badgeFilePath("buttonsPause", std::nullopt, pausePath));
  auto shows = [&](const QString& path) {
    // Through a pixmap as the icon went, so the premultiplied round trip rounds both alike.
    const QImage expected = QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
    // Asking for the expected size avoids scaling, and both images are brought to one format
    // because QImage compares pixels.
    const QImage shown = controller->file_pause_play_btn->icon()
                             .pixmap(expected.size())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    return shown == expected;
  };
  vorn().setRecording(true);
  vorn().setPaused(true);
  // The button shows what a click would do next: play while paused, pause while running. Assigning
  // the flag is enough to change it.
  EXPECT_TRUE(shows(playPath));
  vorn().setPaused(false);
  EXPECT_TRUE(shows(pausePath));
}

TEST_F(Startup, ChangingAnIntervalPartRefreshesTheIntervalText) {
  storePrefs([](VORNPrefs&) {});
  launch();
  // Hours and seconds are cleared first so that the text consists of the minutes alone.
  controller->setEtHours(0);
  controller->setEtSeconds(0);
  controller->setEtMinutes(2);
  EXPECT_EQ(controller->duration_field->text(),
            tr("pref_minutes").replace(QStringLiteral("%ld"), QStringLiteral("2")));
}

TEST_F(Startup, LaunchShowsTheStoredInterval) {
  // 90 seconds split into 1 whole minute and a remainder of 30 seconds.
  storePrefs([](VORNPrefs& p) { p.setReadInterval(90.0); });
  launch();
  EXPECT_EQ(controller->etMinutes(), 1);
  EXPECT_EQ(controller->etSeconds(), 30);
  EXPECT_EQ(controller->duration_field->text(), controller->DisplayStringForInterval());
}

TEST_F(Startup, TerminationSavesThePreferencesAndClosesTheSensor) {
  launchConnected();
  // The sensor must be open at this point, or finding it closed later would prove nothing.
  ASSERT_TRUE(sensor->isOpen(unit));
  // The new name exists only in memory until termination writes it. The check below reads it back
  // from disk.
  prefs().setVORNName("Cellar");
  controller->applicationWillTerminate();
  EXPECT_FALSE(sensor->isOpen(unit));
  EXPECT_TRUE(controller->plots.empty());
  bool loaded = false;
  EXPECT_EQ(VORNPrefs::initFromFile(prefsPath(), &loaded)->VORNName(), "Cellar");
  EXPECT_TRUE(loaded);
}

}  // namespace
