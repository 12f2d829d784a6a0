#pragma once

#include "chart/ChartLabelFormatter.h"

#include <memory>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class NumberFormat;
U_NAMESPACE_END

// Number labels in ICU's default locale, by the desktop framework's number style codes: 0 none
// (no grouping), 1 decimal, 2 currency, 3 percent, 4 scientific; other
// codes act as 1. Fraction and integer digits keep the style's defaults until set.
class ChartNumberFormatter : public ChartLabelFormatter {
 public:
  enum Style : int { NoStyle = 0, Decimal = 1, Currency = 2, Percent = 3, Scientific = 4 };

  explicit ChartNumberFormatter(int numberStyle = NoStyle);
  ~ChartNumberFormatter() override;

  int numberStyle() const { return m_style; }
  void setNumberStyle(int style);
  void setMinimumFractionDigits(int digits);
  void setMaximumFractionDigits(int digits);
  void setMinimumIntegerDigits(int digits);

  QString stringForValue(double value) const override;
  std::shared_ptr<const ChartLabelFormatter> clone() const override;

 private:
  void build() const;

  int m_style;
  int m_minFraction = -1;  // -1: the style's default
  int m_maxFraction = -1;
  int m_minInteger = -1;
  mutable std::unique_ptr<icu::NumberFormat> m_format;
};
