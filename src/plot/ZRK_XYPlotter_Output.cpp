#include <QBuffer>
#include <QImageWriter>
#include <QPointF>
#include <QPrinter>
#include <QUrl>

#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "ext/SafeFileWriter.h"
#include "platform/loop/Panels.h"
#include "platform/loop/PrintInfo.h"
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

// Beside the target and then in its place, so a failed write never destroys the old file.
void writeSafely(const QUrl& location, const QByteArray& data) {
  if (!data.isEmpty()) SafeFileWriter::write(location.toLocalFile(), data);
}

}  // namespace

void ZRK_XYPlotter::printPlot() {
  if (!graphView) return;
  PrintInfo& info = PrintInfo::sharedPrintInfo();
  graphView->setPrintRect(info.scaledPrintableRect());
  QPrinter printer(QPrinter::HighResolution);
  info.applyTo(printer);
  if (!Panels::main().runPrintPanel(printer, window())) return;
  info.takeFrom(printer);
  // The panel may have changed the paper or the margins.
  graphView->setPrintRect(info.scaledPrintableRect());
  // Drawn through the chart's own render path, so the page stays vector.
  graphView->print(printer);
}

void ZRK_XYPlotter::exportToPDF(QObject*) {
  const std::optional<QUrl> location = chooseFile(QStringLiteral("pdf"), window());
  if (location && graph) writeSafely(*location, graph->dataForPDF());
}

void ZRK_XYPlotter::exportToPNG(QObject*) {
  if (const std::optional<QUrl> location = chooseFile(QStringLiteral("png"), window()))
    exportToPNGFile(*location);
}

void ZRK_XYPlotter::exportToPNGFile(const QUrl& location) {
  if (!graph) return;
  const QImage image = graph->imageOfLayer();
  if (image.isNull()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (writer.write(image)) writeSafely(location, png);
}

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
