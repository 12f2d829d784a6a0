#include <QPointF>
#include <QUrl>

#include "platform/loop/Panels.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/PlotDataText.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

std::optional<QUrl> chooseFile(const QString& type, QWidget* parent) {
  Panels::SavePanelRequest request;
  request.allowedTypes = {type};
  const std::optional<QString> path = Panels::main().runSavePanel(request, parent);
  if (!path) return std::nullopt;
  return QUrl::fromLocalFile(*path);
}

}  // namespace

void ZRK_XYPlotter::printPlot() {}

void ZRK_XYPlotter::exportToPDF(QObject*) {}

void ZRK_XYPlotter::exportToPNG(QObject*) {
  if (const std::optional<QUrl> location = chooseFile(QStringLiteral("png"), window()))
    exportToPNGFile(*location);
}

void ZRK_XYPlotter::exportToPNGFile(const QUrl&) {}

void ZRK_XYPlotter::exportToDataFile(const QUrl& location) {
  QList<QList<QPointF>> points;
  points.reserve(dataPoints.size());
  for (const QList<PointRecord>& series : std::as_const(dataPoints)) {
    QList<QPointF>& list = points.emplace_back();
    list.reserve(series.size());
    for (const PointRecord& point : series) list.append(QPointF(point.xPlotKey, point.yPlotKey));
  }
  const std::optional<QString> text =
      PlotDataText::text(m_headers.plotTitle(), m_headers.xAxisTitle(), m_headers.graphNames(),
                         m_headers.xValueType(), referenceDate(), points);
  if (text) PlotDataText::write(*text, location);
}

void ZRK_XYPlotter::exportData(QObject*) {
  if (const std::optional<QUrl> location = chooseFile(QStringLiteral("txt"), window()))
    exportToDataFile(*location);
}
