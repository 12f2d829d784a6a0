#pragma once

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <QDateTime>
#include <QTime>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>

// Puts the process in `zone` (for Qt, the C library and ICU) and ICU's default locale at `locale`.
inline void useZoneAndLocale(const char* zone, const char* locale) {
  qputenv("TZ", zone);
  tzset();
  icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(locale), status);
  ASSERT_TRUE(U_SUCCESS(status));
}

// A date and time in the local zone.
inline QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
