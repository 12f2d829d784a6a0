#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPointF>
#include <QPrinter>
#include <QTemporaryFile>
#include <QUrl>

#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartOutputJob.h"
#include "chart/ChartRenderJob.h"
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
void writeSafely(const QString& path, const QByteArray& data) {
  if (!data.isEmpty()) SafeFileWriter::write(path, data);
}

void writePng(const QString& path, const QImage& image) {
  if (image.isNull()) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (writer.write(image)) writeSafely(path, png);
}

// Where a stepped output's progress stands: over the chart's part of the window.
QWidget* progressParent(DelegatingWindow* window) {
  return window ? window->centralWidget() : nullptr;
}

}  // namespace

void ZRK_XYPlotter::printPlot() {
  if (!graphView) return;
  PrintInfo& info = PrintInfo::sharedPrintInfo();
  graphView->setPrintRect(info.scaledPrintableRect());
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  info.applyTo(*printer);
  if (!Panels::main().runPrintPanel(*printer, window())) return;
  info.takeFrom(*printer);
  if (!graphView || !graph) return;
  // The panel may have changed the paper or the margins.
  graphView->setPrintRect(info.scaledPrintableRect());
  // Drawn through the chart's own render path, so the page stays vector.
  if (!ChartRenderJob::suits(*graph)) return graphView->print(*printer);
  const std::optional<ChartHostingView::PrintPlacement> placement =
      graphView->printPlacement(*printer);
  if (!placement) return;
  // A print to a file goes to a spool file first and takes the file's place only once it is
  // whole, as the exports do. The spool goes once the printer, on the drawing's thread, is done
  // with it.
  QString spool;
  const QString target = printer->outputFileName();
  if (!target.isEmpty()) {
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("vorn-print-XXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open()) return;
    spool = file.fileName();
    printer->setOutputFileName(spool);
  }
  auto job = ChartOutputJob::page(
      *graph, std::move(printer), placement->target, placement->layout,
      [spool, target] {
        if (spool.isEmpty()) return;
        QFile printed(spool);
        if (printed.open(QIODevice::ReadOnly)) writeSafely(target, printed.readAll());
      },
      [spool] {
        if (!spool.isEmpty()) QFile::remove(spool);
      });
  m_outputs.start(std::move(job), QStringLiteral("Printing\u2026"), progressParent(window()));
}

void ZRK_XYPlotter::exportToPDF(QObject*) {
  const std::optional<QUrl> location = chooseFile(QStringLiteral("pdf"), window());
  if (!location || !graph) return;
  const QString path = location->toLocalFile();
  if (!ChartRenderJob::suits(*graph)) return writeSafely(path, graph->dataForPDF());
  m_outputs.start(
      ChartOutputJob::pdf(*graph, [path](const QByteArray& pdf) { writeSafely(path, pdf); }),
      QStringLiteral("Exporting PDF\u2026"), progressParent(window()));
}

void ZRK_XYPlotter::exportToPNG(QObject*) {
  if (const std::optional<QUrl> location = chooseFile(QStringLiteral("png"), window()))
    exportToPNGFile(*location);
}

void ZRK_XYPlotter::exportToPNGFile(const QUrl& location) {
  if (!graph) return;
  const QString path = location.toLocalFile();
  if (!ChartRenderJob::suits(*graph)) return writePng(path, graph->imageOfLayer());
  m_outputs.start(
      ChartOutputJob::image(*graph, [path](const QImage& image) { writePng(path, image); }),
      QStringLiteral("Exporting PNG\u2026"), progressParent(window()));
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
