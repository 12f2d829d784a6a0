#pragma once

#include <QDateTime>
#include <QString>

#include <unicode/locid.h>

#include <memory>
#include <optional>

// Finds dates in free text: numeric, month-name and weekday forms of a locale, ISO 8601, each with
// or without a time of day. Building one compiles its matchers; finding reuses them.
class DateDetector {
 public:
  explicit DateDetector(const icu::Locale& locale);
  ~DateDetector();
  DateDetector(const DateDetector&) = delete;
  DateDetector& operator=(const DateDetector&) = delete;

  // The detector for ICU's current default locale, built on first use for that locale.
  static const DateDetector& forDefaultLocale();

  // The first date that stands in the text, with its time of day where given, as a local time.
  std::optional<QDateTime> firstDate(const QString& text) const;

 private:
  struct Matchers;
  std::unique_ptr<Matchers> m_matchers;
};
