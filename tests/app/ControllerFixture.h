#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "app/VORNAppDelegate.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/hid/SimulatedSensor.h"
#include "platform/loop/Panels.h"
#include "platform/text/Localization.h"

// A controller on the simulated sensor, in a private library folder, with short exchange waits
// (100 slices of 5 ms) and alerts answered by their first button.
class ControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    Panels::main().setResponder([this](const Panels::Request& request) {
      Panels::Answer answer;
      if (const auto* alert = std::get_if<Panels::AlertRequest>(&request)) {
        alerts.push_back(*alert);
        if (!alert->buttons.isEmpty()) answer.tag = alert->buttons.first().tag;
      } else if (std::holds_alternative<Panels::SavePanelRequest>(request)) {
        answer.path = savePath;
      }
      return answer;
    });
    controller = std::make_unique<VORNAppDelegate>();
    auto backend = std::make_unique<SimulatedSensor>();
    sensor = backend.get();
    controller->setHidBackend(std::move(backend));
    controller->setExchangeSlice(0.005);
  }

  void TearDown() override {
    controller.reset();
    Panels::main().setResponder({});
  }

  QString prefsPath() const { return home.path() + "/Preferences/MacVORN_preferences.plist"; }

  // Stores preferences for the next launch: the factory values changed by `edit`.
  void storePrefs(const std::function<void(VORNPrefs&)>& edit) {
    QDir().mkpath(home.path() + "/Preferences");
    auto stored = VORNPrefs::initWithHardDefaults();
    edit(*stored);
    ASSERT_TRUE(stored->savePreferences(prefsPath()));
  }

  void launch() { controller->applicationDidFinishLaunching(); }

  // Launches with the sensor plugged in and reading not started on connection.
  void launchConnected(const std::function<void(VORNPrefs&)>& edit = {}) {
    storePrefs([&](VORNPrefs& p) {
      p.setStartOnConnect(false);
      if (edit) edit(p);
    });
    unit = sensor->plugIn();
    launch();
    ASSERT_TRUE(waitFor([&] { return vorn().connected(); }));
  }

  // Runs the event loop until the condition holds or the time is up; answers the condition.
  static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > timeoutMs) return false;
      QTest::qWait(5);
    }
    return true;
  }

  static void spin(int ms) { QTest::qWait(ms); }

  VORNDevice& vorn() { return *controller->localVorn; }
  VORNPrefs& prefs() { return *controller->prefs; }

  // Number of requests of one kind (0x00 temperature, 0x01 humidity, 0x03 reset) sent so far.
  int sent(uint8_t command) const {
    int count = 0;
    for (const auto& report : sensor->sentReports())
      if (!report.bytes.isEmpty() && uint8_t(report.bytes[0]) == command) ++count;
    return count;
  }

  // A recording file with a header, recorded into as if Record had been confirmed.
  QString startRecordingFile() {
    const QString path = home.path() + "/recording.txt";
    prefs().setFile_path(path);
    vorn().setRecording(true);
    vorn().setPaused(false);
    controller->writeFileHeader();
    return path;
  }

  static QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  static QColor textColor(const QWidget* field) {
    return field->palette().color(qobject_cast<const QLineEdit*>(field) ? QPalette::Text
                                                                        : QPalette::WindowText);
  }
  static QColor backgroundColor(const QWidget* field) {
    return field->palette().color(qobject_cast<const QLineEdit*>(field) ? QPalette::Base
                                                                        : QPalette::Window);
  }

  static QString tr(const char* key) { return Localization::tr(QString::fromLatin1(key)); }

  QTemporaryDir home;
  std::unique_ptr<VORNAppDelegate> controller;
  SimulatedSensor* sensor = nullptr;
  int unit = 0;
  std::vector<Panels::AlertRequest> alerts;
  std::optional<QString> savePath;
};

inline const QColor kRed(Qt::red);
inline const QColor kGreen(Qt::green);
inline const QColor kYellow(Qt::yellow);
inline const QColor kDarkGray(0x55, 0x55, 0x55);
