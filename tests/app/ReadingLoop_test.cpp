#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QSet>
#include <QTimer>

#include <csignal>
#include <limits>

#include "ControllerFixture.h"
#include "platform/loop/RunLoop.h"
#include "platform/loop/TerminationSignals.h"
#include "platform/loop/Timer.h"

namespace {

class ReadingLoop : public ControllerFixture {};

TEST_F(ReadingLoop, StartTakesAReadingAtOnceThenOnTheIntervalsSchedule) {
  launchConnected([](VORNPrefs& p) { p.setReadInterval(0.3); });
  controller->StartVORNTimer(controller->start_stop_btn);
  // The first reading is taken inside the command.
  EXPECT_TRUE(controller->VORNTimerStarted());
  EXPECT_EQ(sent(0x00), 1);
  EXPECT_EQ(sent(0x01), 1);
  EXPECT_EQ(controller->start_stop_btn->text(), tr("button_vorn_stop"));
  EXPECT_EQ(vorn().readData().readerror(), 0);
  EXPECT_EQ(controller->tempc_field->text(), "23.8889");
  EXPECT_EQ(controller->rh_field->text(), "50.3056");
  EXPECT_EQ(controller->temp_field->text(), "23.9");
  EXPECT_EQ(textColor(controller->tempc_field), kGreen);
  EXPECT_EQ(backgroundColor(controller->tempc_field), kDarkGray);

  ASSERT_TRUE(waitFor([&] { return sent(0x00) >= 3; }));
  EXPECT_EQ(controller->VORNTimer->timeInterval(), 0.3);
}

TEST_F(ReadingLoop, StartStopWhileRunningStopsAndShowsTheLastReadingAgain) {
  launchConnected();
  controller->StartVORNTimer(nullptr);
  ASSERT_TRUE(controller->VORNTimerStarted());
  vorn().setWaitingOn(2);
  controller->StartVORNTimer(controller->start_stop_btn);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_EQ(controller->start_stop_btn->text(), tr("button_vorn_start"));
  EXPECT_EQ(vorn().waitingOn(), 0);
  EXPECT_EQ(controller->tempc_field->text(), "23.8889");
  EXPECT_EQ(textColor(controller->tempc_field), kRed);
  EXPECT_EQ(backgroundColor(controller->tempc_field), kYellow);
  EXPECT_EQ(sent(0x00), 1);
}

TEST_F(ReadingLoop, StartWithoutSensorDoesNothing) {
  storePrefs([](VORNPrefs&) {});
  launch();
  const QString title = controller->start_stop_btn->text();
  controller->StartVORNTimer(nullptr);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_EQ(controller->start_stop_btn->text(), title);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ReadingLoop, OutOfBoundsReadingIsNeitherShownNorAlarmedAndResetsTheSensor) {
  launchConnected([](VORNPrefs& p) {
    p.setALRM_active(true);
    p.setALRM_temp(true);
  });
  controller->ReadVORN(controller->calc_btn);
  ASSERT_EQ(controller->tempc_field->text(), "23.8889");
  sensor->setRawTemperature(65535);
  controller->ReadVORN(controller->calc_btn);
  EXPECT_EQ(sent(0x03), 1);
  EXPECT_EQ(controller->tempc_field->text(), "23.8889");
  EXPECT_FALSE(prefs().ALRM_last().isValid());
  EXPECT_TRUE(alerts.empty());

  // While reading runs, the good reset resumes it after the start-up delay.
  controller->StartVORNTimer(nullptr);
  EXPECT_EQ(sent(0x03), 2);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_TRUE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_synch"));
  EXPECT_FALSE(prefs().ALRM_last().isValid());
}

TEST_F(ReadingLoop, EveryFiringAppendsOneLineWhileRecordingAlsoAfterAFailedReading) {
  launchConnected();
  const QString path = startRecordingFile();
  controller->StartVORNTimer(nullptr);
  ASSERT_EQ(fileLines(path).size(), 2);

  // A refused humidity request: the line carries the new temperature with the old humidity.
  sensor->setRawTemperature(7000);
  sensor->setRequestRefused(0x01, true);
  controller->VORNTimerFire();
  const QStringList lines = fileLines(path);
  ASSERT_EQ(lines.size(), 3);
  const QStringList first = lines[1].split('\t');
  const QStringList failed = lines[2].split('\t');
  ASSERT_EQ(failed.size(), 6);
  EXPECT_EQ(failed[1], "28.8889");
  EXPECT_EQ(failed[5], first[5]);
  EXPECT_EQ(vorn().readData().readerror(), 0);  // the reset's verdict
  EXPECT_EQ(sent(0x03), 1);

  // Paused: no line.
  vorn().setPaused(true);
  sensor->setRequestRefused(0x01, false);
  controller->VORNTimerFire();
  EXPECT_EQ(fileLines(path).size(), 3);
}

// A start that comes after the end began (a scripting start held behind a panel) takes no
// reading, so it writes no line: a line then would repeat the last reading.
TEST_F(ReadingLoop, StartAfterTheEndBeganWritesNoLine) {
  launchConnected();
  const QString path = startRecordingFile();
  controller->StartVORNTimer(nullptr);
  ASSERT_EQ(fileLines(path).size(), 2);
  controller->StopVORNTimer(nullptr);
  const auto requests = sensor->sentReports().size();

  RunLoop::main().beginTermination();
  controller->StartVORNTimer(nullptr);
  RunLoop::main().endTermination();
  EXPECT_EQ(fileLines(path).size(), 2);
  EXPECT_EQ(sensor->sentReports().size(), requests);
}

TEST_F(ReadingLoop, ManualReadingAppendsALineOnlyFromTheReadButton) {
  launchConnected();
  const QString path = startRecordingFile();
  controller->ReadVORN(controller->calc_btn);
  EXPECT_EQ(fileLines(path).size(), 2);
  controller->ReadVORN(nullptr);
  controller->ReadVORN(controller->start_stop_btn);
  EXPECT_EQ(fileLines(path).size(), 2);
  EXPECT_FALSE(controller->VORNTimerStarted());
}

TEST_F(ReadingLoop, FailedManualReadingResetsWithoutStartingReading) {
  launchConnected();
  sensor->setRequestRefused(0x00, true);
  controller->ReadVORN(controller->calc_btn);
  EXPECT_EQ(sent(0x03), 1);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_connected"));
  EXPECT_TRUE(controller->start_stop_btn->isEnabled());
}

TEST_F(ReadingLoop, FailedResetShowsTheAlertAndStaysStopped) {
  launchConnected();
  controller->StartVORNTimer(nullptr);
  ASSERT_TRUE(controller->VORNTimerStarted());
  sensor->setAnswering(false);
  // Both waits run out; short slices make them quick.
  controller->setExchangeSlice(0.001);
  controller->VORNTimerFire();
  EXPECT_EQ(vorn().readData().readerror(), 3);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, tr("reset_notice"));
  EXPECT_EQ(alerts[0].informativeText, tr("reset_msg"));
  EXPECT_EQ(alerts[0].style, Panels::AlertStyle::Critical);
  ASSERT_EQ(alerts[0].buttons.size(), 1);
  EXPECT_EQ(alerts[0].buttons[0].title, tr("ok_str"));
  EXPECT_EQ(alerts[0].buttons[0].tag, 0);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_connected"));
  EXPECT_TRUE(controller->start_stop_btn->isEnabled());
}

TEST_F(ReadingLoop, FailedResetWithoutSensorShowsDisconnected) {
  storePrefs([](VORNPrefs&) {});
  launch();
  controller->ResetVORN(controller->reset_menu);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_disconnected"));
  EXPECT_FALSE(controller->start_stop_btn->isEnabled());
}

TEST_F(ReadingLoop, GoodResetOfAStoppedReadingLeavesItStopped) {
  launchConnected();
  controller->ResetVORN(controller->reset_menu);
  EXPECT_EQ(sent(0x03), 1);
  EXPECT_TRUE(alerts.empty());
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_connected"));
}

TEST_F(ReadingLoop, GoodResetOfARunningReadingResumesAfterTheFourSecondDelay) {
  launchConnected();
  controller->StartVORNTimer(nullptr);
  controller->ResetVORN(controller->reset_menu);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_synch"));
  EXPECT_FALSE(controller->start_stop_btn->isEnabled());
  EXPECT_FALSE(controller->show_prefs_btn->isEnabled());
  EXPECT_FALSE(controller->prefs_menu->isEnabled());
  EXPECT_FALSE(controller->read_timing_btn->isEnabled());
  EXPECT_FALSE(controller->VORNTimerStarted());
  // The delay is the product's 4 seconds; the timer's own tests show that it fires on time.
  ASSERT_TRUE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->m_StartupVORNTimer->timeInterval(), 4.0);
  EXPECT_FALSE(controller->m_StartupVORNTimer->repeats());
  const int before = sent(0x00);
  controller->m_StartupVORNTimer->fire();
  ASSERT_TRUE(controller->VORNTimerStarted());
  EXPECT_EQ(sent(0x00), before + 1);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_connected"));
  EXPECT_TRUE(controller->start_stop_btn->isEnabled());
  EXPECT_TRUE(controller->prefs_menu->isEnabled());
  EXPECT_TRUE(controller->read_timing_btn->isEnabled());
  EXPECT_FALSE(controller->m_StartupVORNTimer);
}

TEST_F(ReadingLoop, ASecondDelayReplacesThePendingOneAndReadingStartsOnce) {
  launchConnected();
  controller->setStartupDelay(1.0);
  controller->StartupVORNTimer(nullptr);
  spin(200);
  controller->StartupVORNTimer(nullptr);
  QElapsedTimer clock;
  clock.start();
  // Had the first delay stayed pending, reading would start 0.8 s from here.
  ASSERT_TRUE(waitFor([&] { return controller->VORNTimerStarted(); }, 10000));
  EXPECT_GE(clock.elapsed(), 950);
  spin(200);
  EXPECT_EQ(sent(0x00), 1);
}

TEST_F(ReadingLoop, EndOfDelayWithoutSensorShowsDisconnectedAndStartsNothing) {
  launchConnected();
  controller->StartupVORNTimer(nullptr);
  sensor->unplug(unit);
  ASSERT_TRUE(waitFor([&] { return !vorn().connected(); }));
  controller->m_StartupVORNTimer->fire();
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_disconnected"));
  EXPECT_FALSE(controller->start_stop_btn->isEnabled());
}

TEST_F(ReadingLoop, EndOfDelayLeavesARunningReadingAlone) {
  launchConnected();
  controller->StartupVORNTimer(nullptr);
  controller->StartVORNTimer(nullptr);  // as the scripting start command does during a delay
  ASSERT_TRUE(controller->VORNTimerStarted());
  controller->m_StartupVORNTimer->fire();
  EXPECT_TRUE(controller->VORNTimerStarted());
  EXPECT_EQ(sent(0x00), 1);
}

TEST_F(ReadingLoop, IntervalChangeTakesEffectOnlyThroughARestart) {
  launchConnected([](VORNPrefs& p) { p.setReadInterval(15.0); });
  controller->StartVORNTimer(nullptr);
  controller->setReadIntervalFromTime(30.0, false);
  EXPECT_EQ(controller->VORNTimer->timeInterval(), 15.0);
  controller->setReadIntervalFromTime(2.0, true);  // no lower limit here
  EXPECT_EQ(prefs().readInterval(), 2.0);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_TRUE(controller->m_StartupVORNTimer);
  controller->m_StartupVORNTimer->fire();
  ASSERT_TRUE(controller->VORNTimerStarted());
  EXPECT_EQ(controller->VORNTimer->timeInterval(), 2.0);

  // A stopped reading stays stopped.
  controller->StopVORNTimer(nullptr);
  controller->RestartVORNTimer();
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  EXPECT_FALSE(controller->VORNTimerStarted());
}

TEST_F(ReadingLoop, PauseAndResume) {
  launchConnected();
  EXPECT_FALSE(controller->PauseVORNTimer());
  controller->StartVORNTimer(nullptr);
  EXPECT_TRUE(controller->PauseVORNTimer());
  EXPECT_FALSE(controller->VORNTimerStarted());
  controller->ResumeVORNTimer(false);
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  controller->ResumeVORNTimer(true);
  EXPECT_TRUE(controller->m_StartupVORNTimer);
}

TEST_F(ReadingLoop, UnplugWhileReadingStopsAndReportsTheDisconnection) {
  launchConnected([](VORNPrefs& p) {
    p.setALRM_active(true);
    p.setALRM_disconnect(true);
  });
  controller->StartVORNTimer(nullptr);
  ASSERT_TRUE(controller->VORNTimerStarted());
  sensor->unplug(unit);
  ASSERT_TRUE(waitFor([&] { return !vorn().connected(); }));
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_disconnected"));
  EXPECT_EQ(controller->tempc_field->text(), "23.8889");
  EXPECT_EQ(textColor(controller->tempc_field), kRed);
  EXPECT_EQ(backgroundColor(controller->tempc_field), kYellow);
  EXPECT_FALSE(controller->start_stop_btn->isEnabled());
  // The alarm handling took the disconnection as an alarm.
  EXPECT_TRUE(prefs().ALRM_last().isValid());
}

TEST_F(ReadingLoop, SensorRemovedDuringAReadingFailsItAndTheResetShowsTheAlert) {
  launchConnected();
  sensor->setAnswering(false);
  QTimer::singleShot(50, [&] { sensor->unplug(unit); });
  controller->StartVORNTimer(nullptr);
  EXPECT_FALSE(vorn().connected());
  EXPECT_EQ(vorn().readData().readerror(), 2);  // the reset's verdict
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, tr("reset_notice"));
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_FALSE(controller->m_StartupVORNTimer);
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_disconnected"));
  EXPECT_FALSE(controller->start_stop_btn->isEnabled());
  // Nothing runs afterwards.
  spin(300);
  EXPECT_EQ(sent(0x03), 0);
  EXPECT_EQ(alerts.size(), 1u);
}

struct IntervalCase {
  qint64 h, m, s;
  double interval;
  QString text;
};

TEST_F(ReadingLoop, TerminationWithAPanelHeldPastTheIntervalStartsNoExchange) {
  // Readings a second apart, so that every line has a time stamp of its own.
  launchConnected([](VORNPrefs& p) { p.setReadInterval(1.0); });
  const QString path = startRecordingFile();
  controller->StartVORNTimer(nullptr);
  ASSERT_TRUE(waitFor([&] { return fileLines(path).size() >= 3; }));

  // The real panel, which nobody answers; the session ends while it is up, long past the
  // interval, and the application quits as it does in production.
  Panels::main().setResponder({});
  TerminationSignals::block();
  TerminationSignals termination([] { QCoreApplication::quit(); });
  int requestsAtSignal = -1;
  QStringList linesAtSignal;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) || requestsAtSignal >= 0)
      return;
    QTimer::singleShot(1500, [&] {
      requestsAtSignal = int(sensor->sentReports().size());
      linesAtSignal = fileLines(path);
      ::raise(SIGTERM);
    });
    requestsAtSignal = 0;
  });
  poll.start(20);
  bool panelCancelled = false;
  QTimer::singleShot(0, [&] { panelCancelled = !Panels::main().runSavePanel({}); });
  // Ends the test instead of hanging it when the quit never comes.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  giveUp.start(20000);
  ASSERT_EQ(QApplication::exec(), 0);

  EXPECT_TRUE(panelCancelled);
  EXPECT_EQ(int(sensor->sentReports().size()), requestsAtSignal)
      << "the held reading or a reset ran into the quit";
  const QStringList lines = fileLines(path);
  EXPECT_EQ(lines.join('\n').toStdString(), linesAtSignal.join('\n').toStdString());
  EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), lines.size()) << "a doubled line";
}

TEST_F(ReadingLoop, IntervalFromTheSheetsPartsAndItsText) {
  storePrefs([](VORNPrefs&) {});
  launch();
  auto part = [](const char* key, qint64 n) {
    return tr(key).replace(QStringLiteral("%ld"), QString::number(n));
  };
  const IntervalCase cases[] = {
      {0, 0, 3, 5.0, part("pref_seconds", 5)},
      {1, 2, 5, 3725.0, part("pref_hours", 1) + part("pref_minutes", 2) + part("pref_seconds", 5)},
      {1, 0, 0, 3600.0, part("pref_hours", 1)},
      {0, 1, 0, 60.0, part("pref_minutes", 1)},
      {0, 0, 90, 90.0, part("pref_minutes", 1) + part("pref_seconds", 30)},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " h " << c.m << " min " << c.s << " s");
    controller->setReadIntervalFromTime(c.h, c.m, c.s);
    EXPECT_EQ(prefs().readInterval(), c.interval);
    controller->setEtHours(c.h);
    controller->setEtMinutes(c.m);
    controller->setEtSeconds(c.s);
    EXPECT_EQ(controller->DisplayStringForInterval(), c.text);
    EXPECT_EQ(controller->duration_field->text(), c.text);
  }
}

TEST_F(ReadingLoop, SheetValuesBeyondTheRangeOfTheArithmeticStayDefined) {
  storePrefs([](VORNPrefs&) {});
  launch();
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  // Negative parts fall under the minimum; products too large for 64 bits are taken in double.
  controller->setReadIntervalFromTime(0, 1, -70);
  EXPECT_EQ(prefs().readInterval(), 5.0);
  controller->setReadIntervalFromTime(kMax, 0, 0);
  EXPECT_EQ(prefs().readInterval(), double(kMax) * 3600.0);
  controller->setReadIntervalFromTime(0, kMax, kMax);
  EXPECT_EQ(prefs().readInterval(), double(kMax) * 60.0 + double(kMax));

  controller->setEtHours(0);
  controller->setEtMinutes(-3);
  controller->setEtSeconds(0);
  EXPECT_EQ(controller->DisplayStringForInterval(), tr("pref_seconds").replace("%ld", "5"));
  controller->setEtHours(kMax);
  const QString huge = controller->DisplayStringForInterval();
  EXPECT_TRUE(huge.startsWith(tr("pref_hours").replace("%ld", QString::number(kMax / 3600))))
      << huge.toStdString();

  qint64 h = 0, m = 0, s = 0;
  prefs().setReadInterval(1e300);
  EXPECT_EQ(controller->ReadIntervalAsTime(h, m, s), kMax);
  EXPECT_EQ(h, kMax / 3600);
}

TEST_F(ReadingLoop, IntervalSplitsIntoRoundedParts) {
  storePrefs([](VORNPrefs&) {});
  launch();
  struct {
    double interval;
    qint64 h, m, s, total;
  } const cases[] = {{89.5, 0, 1, 30, 90}, {15.0, 0, 0, 15, 15}, {3725.4, 1, 2, 5, 3725}};
  for (const auto& c : cases) {
    prefs().setReadInterval(c.interval);
    qint64 h = -1, m = -1, s = -1;
    EXPECT_EQ(controller->ReadIntervalAsTime(h, m, s), c.total) << c.interval;
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(s, c.s);
  }
}

}  // namespace

// After a reading that failed half way the window keeps showing the last complete reading, with
// its own date, in the colours of a stopped reading: never values that were not measured together.
class HonestWindow : public ControllerFixture {
 protected:
  void showGoodReading() {
    launchConnected();
    controller->ReadVORN(controller->calc_btn);
    ASSERT_EQ(vorn().readData().readerror(), 0);
    good = vorn().readData();
    ASSERT_EQ(controller->tempc_field->text(), "23.8889");
    // The failing reading's temperature answer differs.
    sensor->setRawTemperature(7000);
  }

  void expectGoodReadingShown() {
    const VORNAppDelegate& c = *controller;
    EXPECT_EQ(c.tempc_field->text(), "23.8889");
    EXPECT_EQ(c.tempf_field->text(), "75.0000");
    EXPECT_EQ(c.rh_field->text(), "50.3056");
    EXPECT_EQ(c.dpc_field->text(), "12.9314");
    EXPECT_EQ(c.date_field->text(), good.currDate().toString("MM/dd/yyyy HH:mm:ss"));
    EXPECT_EQ(c.temp_field->text(), "23.9");
    EXPECT_EQ(c.rhm_field->text(), "50.3");
    for (const QWidget* field :
         {static_cast<QWidget*>(c.tempc_field), static_cast<QWidget*>(c.rh_field),
          static_cast<QWidget*>(c.temp_field)})
      EXPECT_EQ(textColor(field), kRed) << field->objectName().toStdString();
    EXPECT_EQ(backgroundColor(c.tempc_field), kYellow);
    ASSERT_TRUE(c.lastCompleteReading());
    EXPECT_EQ(c.lastCompleteReading()->currDate(), good.currDate());
  }

  static QString fixed4(double value) { return QString::asprintf("%1.4f", value); }

  VORNData good;
};

TEST_F(HonestWindow, HumidityRequestRefusedAfterTheTemperatureAnswer) {
  showGoodReading();
  sensor->setRequestRefused(0x01, true);
  controller->StartVORNTimer(nullptr);
  // The reading holds the new temperature with the old humidity; the window does not show it.
  EXPECT_EQ(fixed4(vorn().readData().currTempC()), "28.8889");
  EXPECT_FALSE(controller->VORNTimerStarted());
  expectGoodReadingShown();
}

TEST_F(HonestWindow, SensorUnpluggedBetweenTheTwoAnswers) {
  showGoodReading();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (vorn().waitingOn() != 2) return;
    watch.stop();
    sensor->unplug(unit);
  });
  watch.start(0);
  controller->StartVORNTimer(nullptr);
  EXPECT_FALSE(vorn().connected());
  EXPECT_EQ(fixed4(vorn().readData().currTempC()), "28.8889");
  EXPECT_EQ(controller->stat_field->text(), tr("vorn_disconnected"));
  expectGoodReadingShown();
}

TEST_F(HonestWindow, OutOfBoundsValuesAreNeverShown) {
  // Before any complete reading the window keeps the empty reading it showed at launch.
  launchConnected();
  const QString before = controller->tempc_field->text();
  sensor->setRawTemperature(65535);
  controller->StartVORNTimer(nullptr);
  EXPECT_EQ(fixed4(vorn().readData().currTempC()), "614.2389");
  EXPECT_EQ(controller->tempc_field->text(), before);
  EXPECT_EQ(controller->temp_field->text(), "0.0");
  EXPECT_FALSE(controller->lastCompleteReading());
  EXPECT_EQ(textColor(controller->tempc_field), kRed);
  EXPECT_EQ(backgroundColor(controller->tempc_field), kYellow);

  // After a complete one, a later reading out of bounds leaves it on show.
  sensor->setRawTemperature(6500);
  controller->m_StartupVORNTimer->fire();
  ASSERT_TRUE(controller->VORNTimerStarted());
  good = vorn().readData();
  sensor->setRawTemperature(65535);
  controller->VORNTimer->fire();
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_EQ(fixed4(vorn().readData().currTempC()), "614.2389");
  expectGoodReadingShown();
}
