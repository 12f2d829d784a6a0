#pragma once

#include <QDateTime>
#include <QString>

// The date pattern of the x labels and the date line of the title of a date axis from dMin to dMax.
namespace PlotDateLabels {

// "h:mm:ss a" within one day and at most 600 seconds, "h:mm a" within one day, "ccc d\nh:mm a"
// within one month, else "ccc\nh:mm a\nMM/dd/yyyy". `span` is the axis span in seconds.
QString pattern(const QDateTime& dMin, const QDateTime& dMax, double span);

// The title followed by a second line naming the day, the days of one month, or both months.
QString title(const QString& plotTitle, const QDateTime& dMin, const QDateTime& dMax);

}  // namespace PlotDateLabels
