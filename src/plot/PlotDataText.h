#pragma once

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The tab-separated text of a plot's loaded points: a header line naming the plot and, for each
// series, the x title and the series name; then one row per point index with an empty first field
// and each series' x and y (two empty fields where a series has no point at that index).
class PlotDataText {
 public:
  // None when there are no series. Date plots (`xValueType` 0) write x as the date `refDate` plus
  // x seconds in "MM/dd/yyyy H:mm:ss"; numeric plots write x, and every plot writes y, as "%e".
  static std::optional<QString> text(const QString& plotTitle, const QString& xAxisTitle,
                                     const QStringList& graphNames, qint64 xValueType,
                                     const QDateTime& refDate, const QList<QList<QPointF>>& points);

  // Writes `text` atomically in Mac OS Roman; answers whether it was written. Nothing is written
  // when a character has no Mac OS Roman byte, and a failed write leaves what was there.
  static bool write(const QString& text, const QUrl& location);
};
