#include "plot/PointLabelText.h"

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

#include <memory>

#include "ext/Dates.h"

namespace {

QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString format(icu::NumberFormat* formatter, double value) {
  if (!formatter) return QString::number(value);
  icu::UnicodeString out;
  formatter->format(value, out);
  return fromIcu(out);
}

}  // namespace

QString PointLabelText::plainNumber(double value, int minimumDecimals, int maximumDecimals) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormat formatter(icu::UnicodeString(u"0"), status);
  if (U_FAILURE(status)) return QString::number(value);
  formatter.setGroupingUsed(false);
  formatter.setMinimumIntegerDigits(1);
  formatter.setMaximumFractionDigits(std::max(0, maximumDecimals));
  formatter.setMinimumFractionDigits(std::max(0, minimumDecimals));
  return format(&formatter, value);
}

QString PointLabelText::styledNumber(double value, quint64 style) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> formatter(
      style == 4 ? icu::NumberFormat::createScientificInstance(status)
                 : icu::NumberFormat::createInstance(status));
  return format(U_SUCCESS(status) ? formatter.get() : nullptr, value);
}

QString PointLabelText::text(const QString& name, double x, double y, const XFormat& xFormat,
                             quint64 yStyle) {
  const QString xText =
      xFormat.xValueType == 1
          ? plainNumber(x, xFormat.minimumDecimals, xFormat.maximumDecimals)
          : KTStrLib::formattedStringAtInterval(xFormat.datePattern, x, xFormat.refDate);
  return QStringLiteral("%1\n%2, %3").arg(name, xText, styledNumber(y, yStyle));
}
