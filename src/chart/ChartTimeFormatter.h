#pragma once

#include "chart/ChartLabelFormatter.h"

#include <QDateTime>
#include <QString>

// Shows a value as the date that many seconds after a reference date, through an ICU date pattern
// in the default locale and the local time zone. Without a valid reference date, or for a value
// that is not finite, the label is empty.
class ChartTimeFormatter : public ChartLabelFormatter {
 public:
  ChartTimeFormatter(const QString& pattern, const QDateTime& referenceDate)
      : m_pattern(pattern), m_referenceDate(referenceDate) {}

  const QString& pattern() const { return m_pattern; }
  const QDateTime& referenceDate() const { return m_referenceDate; }

  QString stringForValue(double value) const override;
  std::shared_ptr<const ChartLabelFormatter> clone() const override {
    return std::make_shared<ChartTimeFormatter>(m_pattern, m_referenceDate);
  }

 private:
  QString m_pattern;
  QDateTime m_referenceDate;
};
