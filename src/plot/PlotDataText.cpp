/*
 * Turns a plot's points into tab-separated text and saves such text as Mac OS Roman bytes. text()
 * writes the header line directly, then collects the points as records of strings that are joined
 * into lines at the end. write() is independent of it: it takes finished text and keeps no state.
 */
#include "plot/PlotDataText.h"

#include <algorithm>

#include "ext/Dates.h"
#include "ext/Records.h"
#include "ext/SafeFileWriter.h"
#include "ext/Text.h"
#include "platform/text/Format.h"
#include "platform/text/MacRoman.h"

namespace {

// A value the formatter gives no text for becomes an empty field, so the row keeps its number of
// columns.
QString exponent(double value) {
  return Format::format(QStringLiteral("%e"), {value}).value_or(QString());
}

}  // namespace

std::optional<QString> PlotDataText::text(const QString& plotTitle, const QString& xAxisTitle,
                                          const QStringList& graphNames, qint64 xValueType,
                                          const QDateTime& refDate,
                                          const QList<QList<QPointF>>& points) {
  const qsizetype series = graphNames.size();
  if (series == 0) return std::nullopt;

  const QString tab = QStringLiteral("\t");
  QString text;
  KTStrLib::appendLine(text, plotTitle, tab);
  for (qsizetype i = 0; i < series; ++i) {
    KTStrLib::appendLine(text, xAxisTitle, tab);
    KTStrLib::appendLine(text, graphNames.at(i), i + 1 < series ? tab : QStringLiteral("\n"));
  }

  qsizetype rows = 0;
  // The longest series sets the number of rows: with series of 3 and 5 points there are 5 rows,
  // and the shorter one fills its last two with empty fields.
  for (const QList<QPointF>& list : points) rows = std::max(rows, list.size());
  QList<QStringList> database;
  database.reserve(rows);
  for (qsizetype row = 0; row < rows; ++row) {
    // The empty field stands under the plot title, which keeps each x under the x title and each y
    // under its series name.
    QStringList record{QString()};
    for (qsizetype i = 0; i < series; ++i) {
      // `points` may hold fewer lists than there are names, so the list index is checked before
      // the row.
      if (i < points.size() && row < points.at(i).size()) {
        const QPointF& point = points.at(i).at(row);
        record << (xValueType == 0 ? KTStrLib::formattedStringAtInterval(
                                         QStringLiteral("MM/dd/yyyy H:mm:ss"), point.x(), refDate)
                                   : exponent(point.x()))
               << exponent(point.y());
      } else {
        record << QString() << QString();
      }
    }
    database << record;
  }
  return text + KTStrLib::blockFromDatabase(database, tab, QStringLiteral("\n"));
}

bool PlotDataText::write(const QString& text, const QUrl& location) {
  // The whole text is encoded before the file is touched, so a character that cannot be encoded
  // leaves the file alone.
  const std::optional<QByteArray> bytes = MacRoman::encode(text);
  return bytes && SafeFileWriter::write(location.toLocalFile(), *bytes);
}
