#include "chart/ChartTimeFormatter.h"

#include "ext/Dates.h"

#include <cmath>

QString ChartTimeFormatter::stringForValue(double value) const {
  // Beyond about 100 million days QDateTime has no dates left.
  if (!m_referenceDate.isValid() || !std::isfinite(value) || std::abs(value) > 8.64e15) {
    return QString();
  }
  return KTStrLib::formattedStringAtInterval(m_pattern, value, m_referenceDate);
}
