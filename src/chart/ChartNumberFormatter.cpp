#include "chart/ChartNumberFormatter.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <algorithm>

#include "platform/text/IcuText.h"

namespace {
// ICU's own limit is far above anything a label can show.
int digits(int d) { return std::clamp(d, 0, 20); }
}  // namespace

ChartNumberFormatter::ChartNumberFormatter(int numberStyle) : m_style(numberStyle) {}
ChartNumberFormatter::~ChartNumberFormatter() = default;

void ChartNumberFormatter::setNumberStyle(int style) {
  m_style = style;
  m_format.reset();
}
void ChartNumberFormatter::setMinimumFractionDigits(int d) {
  m_minFraction = digits(d);
  m_format.reset();
}
void ChartNumberFormatter::setMaximumFractionDigits(int d) {
  m_maxFraction = digits(d);
  m_format.reset();
}
void ChartNumberFormatter::setMinimumIntegerDigits(int d) {
  m_minInteger = digits(d);
  m_format.reset();
}

void ChartNumberFormatter::build() const {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale& locale = icu::Locale::getDefault();
  std::unique_ptr<icu::NumberFormat> f;
  switch (m_style) {
    case NoStyle: {
      auto* symbols = new icu::DecimalFormatSymbols(locale, status);
      f = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#"), symbols, status);
      break;
    }
    case Currency:
      f.reset(icu::NumberFormat::createCurrencyInstance(locale, status));
      break;
    case Percent:
      f.reset(icu::NumberFormat::createPercentInstance(locale, status));
      break;
    case Scientific:
      f.reset(icu::NumberFormat::createScientificInstance(locale, status));
      break;
    default:
      f.reset(icu::NumberFormat::createInstance(locale, status));
      break;
  }
  if (U_FAILURE(status) || !f) {
    status = U_ZERO_ERROR;
    f.reset(icu::NumberFormat::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) f.reset();
  }
  if (!f) return;
  // Setting the minimum above the maximum raises the maximum, as the desktop formatter does.
  if (m_maxFraction >= 0) f->setMaximumFractionDigits(m_maxFraction);
  if (m_minFraction >= 0) f->setMinimumFractionDigits(m_minFraction);
  // ICU's scientific pattern has no integer digit, which makes it count set fraction digits as
  // significant ones; the desktop formatter keeps one digit before the point and then the
  // fraction digits asked for.
  if (m_minInteger >= 0) {
    f->setMinimumIntegerDigits(m_minInteger);
  } else if (m_style == Scientific && (m_minFraction >= 0 || m_maxFraction >= 0)) {
    f->setMinimumIntegerDigits(1);
  }
  m_format = std::move(f);
}

std::shared_ptr<const ChartLabelFormatter> ChartNumberFormatter::clone() const {
  // The ICU formatter is built anew on first use.
  auto copy = std::make_shared<ChartNumberFormatter>(m_style);
  copy->m_minFraction = m_minFraction;
  copy->m_maxFraction = m_maxFraction;
  copy->m_minInteger = m_minInteger;
  return copy;
}

QString ChartNumberFormatter::stringForValue(double value) const {
  if (!m_format) build();
  if (!m_format) return QString::number(value);
  icu::UnicodeString out;
  m_format->format(value, out);
  return IcuText::toQString(out);
}
