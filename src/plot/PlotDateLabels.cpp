#include "plot/PlotDateLabels.h"

#include "ext/Dates.h"

using namespace KTStrLib;

namespace PlotDateLabels {

QString pattern(const QDateTime& dMin, const QDateTime& dMax, double span) {
  if (sameDayAs(dMin, dMax))
    return span <= 600 ? QStringLiteral("h:mm:ss a") : QStringLiteral("h:mm a");
  if (sameMonthAs(dMin, dMax)) return QStringLiteral("ccc d\nh:mm a");
  return QStringLiteral("ccc\nh:mm a\nMM/dd/yyyy");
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
