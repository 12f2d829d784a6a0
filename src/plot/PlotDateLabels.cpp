#include "plot/PlotDateLabels.h"

#include "chart/ChartTicks.h"
#include "chart/ChartTimeFormatter.h"
#include "ext/Dates.h"

#include <optional>

using namespace KTStrLib;

namespace PlotDateLabels {

QString pattern(const QDateTime& dMin, const QDateTime& dMax, double span) {
  if (sameDayAs(dMin, dMax))
    return span <= 600 ? QStringLiteral("h:mm:ss a") : QStringLiteral("h:mm a");
  if (sameMonthAs(dMin, dMax)) return QStringLiteral("ccc d\nh:mm a");
  return QStringLiteral("ccc\nh:mm a\nMM/dd/yyyy");
}

namespace {

// The pattern with the next finer time unit; none past hundredths of a second.
std::optional<QString> finer(QString pattern) {
  const auto refine = [&](const char* unit, const char* finerUnit) {
    return pattern.replace(QLatin1StringView(unit), QLatin1StringView(finerUnit));
  };
  if (pattern.contains(u"ss.SS")) return std::nullopt;
  if (pattern.contains(u"ss.S")) return refine("ss.S", "ss.SS");
  if (pattern.contains(u"ss")) return refine("ss", "ss.S");
  if (pattern.contains(u"mm")) return refine("mm", "mm:ss");
  return std::nullopt;
}

bool neighboursDiffer(const QString& pattern, const QDateTime& reference,
                      const QList<double>& ticks) {
  const ChartTimeFormatter formatter(pattern, reference);
  QString previous;
  for (qsizetype i = 0; i < ticks.size(); ++i) {
    QString label = formatter.stringForValue(ticks.at(i));
    if (i > 0 && label == previous) return false;
    previous = std::move(label);
  }
  return true;
}

}  // namespace

QString distinctPattern(const QString& pattern, const QDateTime& reference, double axisMin,
                        double axisMax, double interval) {
  const QList<double> ticks =
      ChartTicks::fixedInterval({axisMin, axisMax - axisMin}, interval, 0).major;
  QString distinct = pattern;
  while (!neighboursDiffer(distinct, reference, ticks)) {
    std::optional<QString> next = finer(distinct);
    if (!next) break;
    distinct = std::move(*next);
  }
  return distinct;
}

QString title(const QString& plotTitle, const QDateTime& dMin, const QDateTime& dMax) {
  if (sameDayAs(dMin, dMax))
    return plotTitle + u'\n' + stringFromDateFormat(dMin, QStringLiteral("cccc MMMM dd, yyyy"));
  if (sameMonthAs(dMin, dMax))
    return plotTitle + u'\n' + stringFromDateFormat(dMin, QStringLiteral("MMMM ")) +
           QString::number(dayForDate(dMin)) + QStringLiteral(" through ") +
           QString::number(dayForDate(dMax)) + stringFromDateFormat(dMin, QStringLiteral(", yyyy"));
  return plotTitle + u'\n' + stringFromDateFormat(dMin, QStringLiteral("MMMM yyyy")) +
         QStringLiteral(" through ") + stringFromDateFormat(dMax, QStringLiteral("MMMM yyyy"));
}

}  // namespace PlotDateLabels
