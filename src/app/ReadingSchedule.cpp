#include "app/ReadingSchedule.h"

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/VORNPrefs.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace {

// A whole-number product in 64 bits, as the interval arithmetic is defined; one too large for 64
// bits is taken in double instead of overflowing.
double product(qint64 value, qint64 factor) {
  qint64 result = 0;
  return __builtin_mul_overflow(value, factor, &result) ? double(value) * double(factor)
                                                        : double(result);
}

// round() of a double into a 64-bit integer, saturated where the double does not fit.
qint64 roundToInt64(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  if (rounded >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
  if (rounded <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
  return qint64(rounded);
}

QString formatted(const QString& key, qint64 value) {
  return Format::format(Localization::tr(key), {QVariant::fromValue<qint64>(value)})
      .value_or(QString::number(value));
}

}  // namespace

double ReadingSchedule::intervalSeconds(qint64 h, qint64 m, qint64 s) {
  return product(h, 3600) + (product(m, 60) + double(s));
}

double ReadingSchedule::sheetInterval(qint64 h, qint64 m, qint64 s) {
  return std::max(VORNPrefs::kShortestReadInterval, intervalSeconds(h, m, s));
}

ReadingSchedule::Parts ReadingSchedule::split(double readInterval) {
  const qint64 n = roundToInt64(readInterval);
  return {n / 3600, (n % 3600) / 60, n % 60, n};
}

QString ReadingSchedule::displayText(qint64 h, qint64 m, qint64 s) {
  const Parts parts = split(sheetInterval(h, m, s));
  QString text;
  if (parts.hours > 0) text += formatted("pref_hours", parts.hours);
  if (parts.minutes > 0) text += formatted("pref_minutes", parts.minutes);
  if (parts.seconds > 0) text += formatted("pref_seconds", parts.seconds);
  return text;
}

ReadingSchedule::AfterReset ReadingSchedule::afterReset(bool resetGood, bool ran) {
  if (!resetGood) return AfterReset::Alert;
  return ran ? AfterReset::StartupDelay : AfterReset::Connected;
}
