#include <QLabel>
#include <QPushButton>

#include "app/ObservedKeys.h"
#include "app/ReadingSchedule.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Alerts.h"
#include "platform/loop/RunLoop.h"
#include "platform/loop/Timer.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

double VORNAppDelegate::intervalSeconds(qint64 h, qint64 m, qint64 s) {
  return ReadingSchedule::intervalSeconds(h, m, s);
}

bool VORNAppDelegate::VORNTimerStarted() const { return VORNTimer != nullptr; }

void VORNAppDelegate::StartVORNTimer(QObject*) {
  if (PauseVORNTimer()) return;
  if (!localVorn || !localVorn->connected()) return;
  if (start_stop_btn) start_stop_btn->setText(Localization::tr("button_vorn_stop"));
  VORNTimer = Timer::scheduledTimer(prefs->readInterval(), true, [this] { VORNTimerFire(); });
  // The first reading is taken now; the timer may end inside this firing (a failed reading).
  VORNTimer->fire();
}

void VORNAppDelegate::StopVORNTimer(QObject*) {
  if (localVorn) localVorn->setWaitingOn(0);
  if (start_stop_btn) start_stop_btn->setText(Localization::tr("button_vorn_start"));
  if (VORNTimer) {
    VORNTimer->invalidate();
    VORNTimer.reset();
  }
  // The current reading may have failed half way (the sensor gone between its two answers, values
  // out of bounds): only a complete one is shown, so the window never shows what was not measured
  // together. Before the first, the window keeps what it shows, in the stopped colours.
  if (m_lastCompleteReading) {
    displayValues(*m_lastCompleteReading);
  } else if (localVorn) {
    ColorDisplayFields(ReadingDisplay::palette(false), localVorn->readData());
  }
}

bool VORNAppDelegate::PauseVORNTimer() {
  const bool ran = VORNTimerStarted();
  if (ran) StopVORNTimer(nullptr);
  return ran;
}

void VORNAppDelegate::ResumeVORNTimer(bool ran) {
  if (ran) StartupVORNTimer(nullptr);
}

void VORNAppDelegate::RestartVORNTimer() {
  if (ReadingSchedule::afterChange(PauseVORNTimer()) == ReadingSchedule::Next::StartupDelay)
    StartupVORNTimer(nullptr);
}

void VORNAppDelegate::StartupVORNTimer(QObject*) {
  disableGUI();
  if (stat_field) stat_field->setText(Localization::tr("vorn_synch"));
  if (m_StartupVORNTimer) m_StartupVORNTimer->invalidate();
  m_StartupVORNTimer =
      Timer::scheduledTimer(m_schedule.startupDelay(), false, [this] { StartupVORNTimerFire(); });
}

void VORNAppDelegate::StartupVORNTimerFire() {
  resetGUI();
  const bool connected = localVorn && localVorn->connected();
  if (stat_field)
    stat_field->setText(Localization::tr(connected ? "vorn_connected" : "vorn_disconnected"));
  // Destroying the timer from inside its own callback is safe.
  m_StartupVORNTimer.reset();
  // A reading that already runs (a scripting start during the delay) is left alone.
  if (!VORNTimerStarted()) StartVORNTimer(nullptr);
}

void VORNAppDelegate::VORNTimerFire() {
  if (!localVorn || !localVorn->connected()) return;
  ReadVORN(nullptr);
  // A reading cut off by the application's end measured nothing: its line would only repeat the
  // last one.
  if (RunLoop::main().isTerminating() && localVorn->readData().readerror() != 0) return;
  if (localVorn->recording() && !localVorn->paused()) writeDataToFile();
}

void VORNAppDelegate::ReadVORN(QObject* sender) {
  // The ending application starts no exchange; one under way finishes.
  if (RunLoop::main().isTerminating()) return;
  ReadVORNAsynch();
  if (localVorn->readData().readerror() != 0) {
    ResetVORN(sender);
    return;
  }
  m_lastCompleteReading = localVorn->readData();
  displayValues(*m_lastCompleteReading);
  if (localVorn->recording() && !localVorn->paused() && sender && sender == calc_btn)
    writeDataToFile();
  prefs->handleAlarm(*localVorn, false);
}

void VORNAppDelegate::ResetVORN(QObject* sender) {
  if (RunLoop::main().isTerminating()) return;
  const bool ran = PauseVORNTimer();
  disableGUI();
  if (stat_field) stat_field->setText(Localization::tr("vorn_resetting"));
  ResetVORNAsynch();
  switch (ReadingSchedule::afterReset(localVorn->readData().readerror() == 0, ran)) {
    case ReadingSchedule::AfterReset::Alert: {
      KTStrLib::myShowAlert(Localization::tr("reset_notice"), Localization::tr("reset_msg"),
                            KTStrLib::kAlertCritical, Localization::tr("ok_str"), std::nullopt,
                            std::nullopt, 0, 0, 0);
      const bool connected = localVorn->connected();
      if (stat_field)
        stat_field->setText(Localization::tr(connected ? "vorn_connected" : "vorn_disconnected"));
      resetGUI();
      break;
    }
    case ReadingSchedule::AfterReset::StartupDelay:
      StartupVORNTimer(sender);
      break;
    case ReadingSchedule::AfterReset::Connected:
      resetGUI();
      if (stat_field) stat_field->setText(Localization::tr("vorn_connected"));
      break;
  }
}

void VORNAppDelegate::setReadIntervalFromTime(qint64 h, qint64 m, qint64 s) {
  prefs->setReadInterval(ReadingSchedule::sheetInterval(h, m, s));
}

void VORNAppDelegate::setReadIntervalFromTime(double seconds, bool checkStarted) {
  prefs->setReadInterval(seconds);
  if (checkStarted) RestartVORNTimer();
}

qint64 VORNAppDelegate::ReadIntervalAsTime(qint64& h, qint64& m, qint64& s) const {
  const ReadingSchedule::Parts parts = ReadingSchedule::split(prefs->readInterval());
  h = parts.hours;
  m = parts.minutes;
  s = parts.seconds;
  return parts.total;
}

QString VORNAppDelegate::DisplayStringForInterval() const {
  return ReadingSchedule::displayText(m_etHours, m_etMinutes, m_etSeconds);
}

void VORNAppDelegate::setStartupDelay(double seconds) { m_schedule.setStartupDelay(seconds); }

double VORNAppDelegate::startupDelay() const { return m_schedule.startupDelay(); }

void VORNAppDelegate::setEtHours(qint64 value) {
  assignInterval(m_etHours, value, ObservedKeys::kEtHours);
}
void VORNAppDelegate::setEtMinutes(qint64 value) {
  assignInterval(m_etMinutes, value, ObservedKeys::kEtMinutes);
}
void VORNAppDelegate::setEtSeconds(qint64 value) {
  assignInterval(m_etSeconds, value, ObservedKeys::kEtSeconds);
}

void VORNAppDelegate::assignInterval(qint64& field, qint64 value, QLatin1String key) {
  const QVariant old = QVariant::fromValue<qint64>(field);
  field = value;
  emit valueChanged(QString(key), old);
}
