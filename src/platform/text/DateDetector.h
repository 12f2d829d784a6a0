#pragma once

#include <QDateTime>
#include <QString>

#include <unicode/locid.h>

#include <memory>
#include <optional>

// Finds dates in free text: numeric, month-name and weekday forms of a locale, ISO 8601, each with
// or without a time of day. Building one compiles its matchers for the locale's names (a few
// milliseconds); finding reuses them, so a caller that reads many texts keeps one detector.
// Finding looks at each unit of the text once and tries the matchers only where a date may begin,
// so a long text costs little more than its length.
class DateDetector {
 public:
  explicit DateDetector(const icu::Locale& locale = icu::Locale::getDefault());
  ~DateDetector();
  DateDetector(const DateDetector&) = delete;
  DateDetector& operator=(const DateDetector&) = delete;
  DateDetector(DateDetector&&) noexcept;
  DateDetector& operator=(DateDetector&&) noexcept;

  // The first date that stands in the text, with its time of day where given (else midnight), as a
  // local time; a UTC offset in the text gives the instant it names.
  std::optional<QDateTime> firstDate(const QString& text) const;

  // What firstDate must answer, found by trying every form at every place of the text where
  // firstDate tries only the places its quick checks let through. A check of those checks for
  // tests and fuzzing, tens of times slower.
  std::optional<QDateTime> firstDateTryingEveryPlace(const QString& text) const;

 private:
  struct Matchers;
  std::unique_ptr<Matchers> m_matchers;
};
