/*
 * Chooses how a date axis writes its labels and title by whether its two ends share a day, share a
 * month or neither. pattern() gives a label pattern, and distinctPattern() refines a given pattern
 * when neighbouring majors would read the same. title() makes the same distinction, so the date
 * that one-day labels leave out stands in the title.
 */
#include "plot/PlotDateLabels.h"

#include "chart/ChartDistinctLabels.h"
#include "chart/ChartTimeFormatter.h"
#include "ext/Dates.h"

#include <QStringList>

#include <memory>
#include <optional>

using namespace KTStrLib;

namespace PlotDateLabels {

QString pattern(const QDateTime& dMin, const QDateTime& dMax, double span) {
  // The day is tested before the month, because two times of one day also share a month. Ten
  // minutes across midnight are not one day, so they get a pattern without seconds.
  if (sameDayAs(dMin, dMax))
    return span <= 600 ? QStringLiteral("h:mm:ss a") : QStringLiteral("h:mm a");
  if (sameMonthAs(dMin, dMax)) return QStringLiteral("ccc d\nh:mm a");
  return QStringLiteral("ccc\nh:mm a\nMM/dd/yyyy");
}

namespace {

// The pattern with the next finer time unit; none past hundredths of a second.
std::optional<QString> finer(QString pattern) {
  // This changes the function's own copy of the pattern, so the caller's list keeps the coarser
  // one.
  const auto refine = [&](const char* unit, const char* finerUnit) {
    return pattern.replace(QLatin1StringView(unit), QLatin1StringView(finerUnit));
  };
  // The finest unit is tested first because "ss.SS" also contains "ss.S" and "ss"; testing "ss"
  // first would turn "ss.S" into "ss.S.S".
  if (pattern.contains(u"ss.SS")) return std::nullopt;
  if (pattern.contains(u"ss.S")) return refine("ss.S", "ss.SS");
  if (pattern.contains(u"ss")) return refine("ss", "ss.S");
  // The search is case-sensitive, so the month's "MM" is left alone: "h:mm a" becomes "h:mm:ss a".
  if (pattern.contains(u"mm")) return refine("mm", "mm:ss");
  return std::nullopt;
}

}  // namespace

QString distinctPattern(const QString& pattern, const QDateTime& reference, double axisMin,
                        double axisMax, double interval) {
  // The candidates run from coarse to fine, so the first that tells the majors apart is also the
  // shortest. "h:mm a" yields four: itself, then with seconds, tenths and hundredths.
  QStringList patterns{pattern};
  while (std::optional<QString> next = finer(patterns.last())) patterns << *next;
  const qsizetype chosen = ChartDistinctLabels::firstTellingApart(
      ChartDistinctLabels::majors(axisMin, axisMax, interval), patterns.size(),
      [&](qsizetype i) { return std::make_shared<ChartTimeFormatter>(patterns.at(i), reference); });
  return patterns.at(chosen);
}

QString title(const QString& plotTitle, const QDateTime& dMin, const QDateTime& dMax) {
  if (sameDayAs(dMin, dMax))
    return plotTitle + u'\n' + stringFromDateFormat(dMin, QStringLiteral("cccc MMMM dd, yyyy"));
  // Month and year are both taken from dMin and written once around the two day numbers, as in
  // "March 3 through 9" followed by the year.
  if (sameMonthAs(dMin, dMax))
    return plotTitle + u'\n' + stringFromDateFormat(dMin, QStringLiteral("MMMM ")) +
           QString::number(dayForDate(dMin)) + QStringLiteral(" through ") +
           QString::number(dayForDate(dMax)) + stringFromDateFormat(dMin, QStringLiteral(", yyyy"));
  return plotTitle + u'\n' + stringFromDateFormat(dMin, QStringLiteral("MMMM yyyy")) +
         QStringLiteral(" through ") + stringFromDateFormat(dMax, QStringLiteral("MMMM yyyy"));
}

}  // namespace PlotDateLabels
