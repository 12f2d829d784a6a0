#pragma once

#include <QDateTime>
#include <QString>

// The date pattern of the x labels and the date line of the title of a date axis from dMin to dMax.
namespace PlotDateLabels {

// "h:mm:ss a" within one day and at most 600 seconds, "h:mm a" within one day, "ccc d\nh:mm a"
// within one month, else "ccc\nh:mm a\nMM/dd/yyyy". `span` is the axis span in seconds.
QString pattern(const QDateTime& dMin, const QDateTime& dMax, double span);

// `pattern` where it tells the majors of the axis axisMin…axisMax apart (a major at every multiple
// of `interval`, in seconds after `reference`); where two neighbouring majors would read the same,
// the pattern with the next finer unit that tells them apart: seconds, then tenths, then
// hundredths of a second, the finest it goes.
QString distinctPattern(const QString& pattern, const QDateTime& reference, double axisMin,
                        double axisMax, double interval);

// The title followed by a second line naming the day, the days of one month, or both months.
QString title(const QString& plotTitle, const QDateTime& dMin, const QDateTime& dMax);

}  // namespace PlotDateLabels
