#pragma once

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

// Puts the process in `zone` (for Qt, the C library and ICU) and ICU's default locale at `locale`.
inline void useZoneAndLocale(const char* zone, const char* locale) {
  qputenv("TZ", zone);
  tzset();
  icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(locale), status);
  ASSERT_TRUE(U_SUCCESS(status));
  // ICU carries zones of its own; the C library (and Qt's local time through it) and QTimeZone
  // read tzdata's files, and without them answer UTC. A winter and a summer noon, 2024.
  for (const time_t at : {time_t(1704110400), time_t(1719835200)}) {
    int32_t raw = 0;
    int32_t dst = 0;
    std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault())
        ->getOffset(UDate(at) * 1000.0, false, raw, dst, status);
    const int icu = (raw + dst) / 1000;
    tm parts{};
    localtime_r(&at, &parts);
    const int qtZone = QTimeZone(QByteArray(zone)).offsetFromUtc(QDateTime::fromSecsSinceEpoch(at));
    ASSERT_TRUE(U_SUCCESS(status) && parts.tm_gmtoff == icu && qtZone == icu)
        << zone << " is " << icu << " s from UTC for ICU, " << parts.tm_gmtoff
        << " s for the C library, " << qtZone
        << " s for QTimeZone: install tzdata (scripts/bootstrap)";
  }
}

// A date and time in the local zone.
inline QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
