#pragma once

#include <QString>
#include <QtGlobal>

// The reading loop's arithmetic, apart from timers and windows: the interval in seconds and in the
// preferences sheet's hours, minutes and seconds, its display text, the start-up delay, and what
// follows a reset or a change of the interval.
class ReadingSchedule {
 public:
  // The product's start-up delay.
  static constexpr double kStartupDelaySeconds = 4.0;

  struct Parts {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 total = 0;  // the rounded interval in seconds
    bool operator==(const Parts&) const = default;
  };

  // What a stopped or restarted reading does next.
  enum class Next {
    Nothing,       // reading stays as it is
    StartupDelay,  // reading resumes after the start-up delay
  };
  // What follows a reset of the sensor.
  enum class AfterReset {
    Alert,         // the reset failed: the alert, and reading stays stopped
    StartupDelay,  // reading ran: it resumes after the delay
    Connected,     // reading did not run: the sensor shows connected
  };

  // The seconds of an interval's parts: whole-number products in 64 bits, the sums in double.
  static double intervalSeconds(qint64 h, qint64 m, qint64 s);
  // The interval the sheet sets from its parts: at least VORNPrefs::kShortestReadInterval, not
  // rounded.
  static double sheetInterval(qint64 h, qint64 m, qint64 s);
  // The interval rounded (half away from zero) and split into hours, minutes and seconds.
  static Parts split(double readInterval);
  // The parts' interval (at least the shortest) as display text: the hours, minutes and
  // seconds that are not zero, each in its localized format.
  static QString displayText(qint64 h, qint64 m, qint64 s);

  // A stopped reading that ran restarts through the delay, so that a new interval takes effect.
  static Next afterChange(bool ran) { return ran ? Next::StartupDelay : Next::Nothing; }
  static AfterReset afterReset(bool resetGood, bool ran);

  // The start-up delay's length; tests and the harness that only wait it out shorten it.
  double startupDelay() const { return m_startupDelay; }
  void setStartupDelay(double seconds) { m_startupDelay = seconds; }

 private:
  double m_startupDelay = kStartupDelaySeconds;
};
