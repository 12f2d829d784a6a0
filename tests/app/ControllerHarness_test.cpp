#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>

#include "app/VORNPrefs.h"
#include "ext/Bookmarks.h"

// The whole application with the simulated sensor, run as its own process under offscreen.
namespace {

class Harness : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home.isValid()); }

  QString prefsPath() const {
    return home.path() + "/config/Preferences/MacVORN_preferences.plist";
  }
  QString recordingPath() const { return home.path() + "/recording.txt"; }

  // Preferences that resume recording into recordingPath() and read every second.
  void storeRecordingPrefs() {
    QDir().mkpath(QFileInfo(prefsPath()).path());
    {
      QFile file(recordingPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("VORNName<sepcodes 0A,09>:Date_Time\tTempC\tTempF\tDewPtC\tDewPtF\tRelHum%\n");
    }
    auto prefs = VORNPrefs::initWithHardDefaults();
    prefs->setReadInterval(1.0);
    prefs->setResumeRecording(true);
    prefs->setFile_pathBookmark(KTStrLib::bookmarkFromSSURL(QUrl::fromLocalFile(recordingPath())));
    ASSERT_TRUE(prefs->savePreferences(prefsPath()));
  }

  void start(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Off the session bus, so these runs never take the scripting name from other tests.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus");
    process.setProcessEnvironment(env);
    // Its standard error is read: vorn-sim says there what it does to the sensor.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    log.clear();
    // The runs only wait the start-up delay out.
    process.start(VORN_SIM_PATH, QStringList{"--startup-delay", "0.5"} + arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
  }

  // Waits while the application runs, with the loop of this process turning.
  static void wait(int ms) { QTest::qWait(ms); }

  static bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > timeoutMs) return false;
      QTest::qWait(20);
    }
    return true;
  }

  // Waits for `text` on the application's standard error.
  bool waitForLog(const QString& text, int timeoutMs) {
    return waitFor(
        [&] {
          log += QString::fromLocal8Bit(process.readAllStandardError());
          return log.contains(text);
        },
        timeoutMs);
  }

  // Ends the application with the signal; answers whether it quit normally.
  bool endWith(int signal) {
    ::kill(pid_t(process.processId()), signal);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  }

  QStringList dataLines() const {
    QFile file(recordingPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines;
  }

  QTemporaryDir home;
  QProcess process;
  QString log;  // what the application wrote to its standard error
};

TEST_F(Harness, RecordsTheSimulatedReadingsAndResumesAfterARestart) {
  storeRecordingPrefs();
  start({"--temp-raw", "7000"});
  // The start-up delay, then one reading a second.
  ASSERT_TRUE(waitFor([&] { return dataLines().size() >= 3; }, 9000));
  ASSERT_TRUE(endWith(SIGTERM));
  const QStringList first = dataLines();
  ASSERT_GE(first.size(), 3);
  const QStringList fields = first[1].split('\t');
  ASSERT_EQ(fields.size(), 6);
  EXPECT_EQ(fields[1], "28.8889");
  EXPECT_EQ(fields[2], "84.0000");

  start({});
  ASSERT_TRUE(waitFor([&] { return dataLines().size() > first.size(); }, 9000));
  ASSERT_TRUE(endWith(SIGINT));
  const QStringList both = dataLines();
  EXPECT_EQ(both.filter("<sepcodes").size(), 1);
  EXPECT_EQ(both.last().split('\t').value(1), "23.8889");
}

TEST_F(Harness, ATerminationSignalDuringAReadingLetsItFinishAndQuitsAtOnce) {
  storeRecordingPrefs();
  // Each reading asks for the temperature, then the humidity: the signal comes as the sensor takes
  // the first request of the second reading, while that reading is under way.
  start({"--term-at-request", "3"});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  // The reading that was caught ended normally, as the first did (no failed line, no reset), and
  // none came after it.
  const QStringList lines = dataLines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[2].split('\t').mid(1), lines[1].split('\t').mid(1));
  EXPECT_EQ(lines[2].split('\t').value(1), "23.8889");
  bool loaded = false;
  EXPECT_EQ(VORNPrefs::initFromFile(prefsPath(), &loaded)->readInterval(), 1.0);
  EXPECT_TRUE(loaded);
}

TEST_F(Harness, UnplugEndsRecordingAndTheBookmarkStaysForTheNextLaunch) {
  storeRecordingPrefs();
  // Unplugged as the sensor answers the second reading's humidity request: that reading ends well,
  // but recording ended with the removal, so its line is never written. The signal may come while
  // that reading is still under way; it finishes before the application quits.
  start({"--unplug-at-request", "4"});
  ASSERT_TRUE(waitForLog("vorn-sim: the sensor is unplugged", 30000)) << log.toStdString();
  ASSERT_TRUE(endWith(SIGTERM));
  const QStringList recorded = dataLines();
  ASSERT_EQ(recorded.size(), 2);
  EXPECT_EQ(recorded[1].split('\t').value(1), "23.8889");
  bool loaded = false;
  auto saved = VORNPrefs::initFromFile(prefsPath(), &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(KTStrLib::ssPathFromBookmark(saved->file_pathBookmark()), recordingPath());
  EXPECT_EQ(saved->readInterval(), 1.0);

  // The next launch resumes recording into the same file.
  start({"--temp-raw", "7000"});
  ASSERT_TRUE(waitFor([&] { return dataLines().size() > recorded.size(); }, 30000));
  ASSERT_TRUE(endWith(SIGTERM));
  const QStringList both = dataLines();
  EXPECT_EQ(both.mid(0, recorded.size()), recorded);
  EXPECT_EQ(both.filter("<sepcodes").size(), 1);
  EXPECT_EQ(both[recorded.size()].split('\t').value(1), "28.8889");
}

TEST_F(Harness, FirstLaunchWritesThePreferencesAndQuittingSavesThemAgain) {
  start({"--plug-at", "600"});
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prefsPath()); }, 5000));
  wait(300);
  ASSERT_TRUE(QFile::remove(prefsPath()));
  ASSERT_TRUE(endWith(SIGTERM));
  bool loaded = false;
  auto saved = VORNPrefs::initFromFile(prefsPath(), &loaded);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(saved->readInterval(), 15.0);
}

TEST_F(Harness, BadArgumentsAreRefused) {
  for (const QStringList& arguments :
       {QStringList{"--temp-raw", "70000"}, QStringList{"--rh-raw", "x"},
        QStringList{"--plug-at", "-1"}, QStringList{"--term-at-request", "0"},
        QStringList{"--unplug-at-request", "x"}, QStringList{"--no-such-option"},
        QStringList{"stray"}}) {
    start(arguments);
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(prefsPath()));
}

}  // namespace
