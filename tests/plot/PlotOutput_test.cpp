#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "platform/loop/Panels.h"
#include "platform/loop/PrintInfo.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/VORNTempPlotter.h"

namespace {

int pdfPages(const QByteArray& pdf) {
  // Page objects, not the page tree ("/Type /Pages").
  return int(pdf.count("/Type /Page")) - int(pdf.count("/Type /Pages"));
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A shown recording plot; save panels answer `chosen`, the print panel prints to `printedTo`.
class PlotOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    Panels::main().setResponder([this](const Panels::Request& request) {
      if (const auto* save = std::get_if<Panels::SavePanelRequest>(&request)) {
        allowed = save->allowedTypes;
        return Panels::Answer::ofPath(chosen);
      }
      if (const auto* print = std::get_if<Panels::PrintPanelRequest>(&request)) {
        print->printer->setOutputFormat(QPrinter::PdfFormat);
        print->printer->setOutputFileName(printedTo);
        return Panels::Answer::ofAccepted(true);
      }
      return Panels::Answer();
    });
    plot = VORNTempPlotter::initWithDataFile(
        QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/defaults.xls")), "VORN Plot - 1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->chartGraph()->bounds().width() > 300; }, 10000));
    printedTo = dir.filePath("printed.pdf");
  }
  void TearDown() override {
    plot->closePlot();
    Panels::main().setResponder({});
    PrintInfo::sharedPrintInfo() = PrintInfo();
  }

  QTemporaryDir dir;
  std::shared_ptr<VORNTempPlotter> plot;
  std::optional<QString> chosen;
  QStringList allowed;
  QString printedTo;
};

TEST_F(PlotOutput, PngHasTheChartsSize) {
  chosen = dir.filePath("plot.png");
  plot->exportToPNG(nullptr);
  EXPECT_EQ(allowed, QStringList({"png"}));
  const QImage image(*chosen);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(QSizeF(image.size()), plot->chartGraph()->bounds().size());
  EXPECT_EQ(contents(*chosen).left(8), QByteArray("\x89PNG\r\n\x1a\n"));
}

TEST_F(PlotOutput, PdfIsOnePageOfVectorChart) {
  chosen = dir.filePath("plot.pdf");
  plot->exportToPDF(nullptr);
  EXPECT_EQ(allowed, QStringList({"pdf"}));
  const QByteArray pdf = contents(*chosen);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_EQ(pdfPages(pdf), 1);
  // Drawn, not pasted in as one picture of the window.
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
}

TEST_F(PlotOutput, CancelledPanelsWriteNothing) {
  chosen.reset();
  plot->exportToPNG(nullptr);
  plot->exportToPDF(nullptr);
  plot->exportData(nullptr);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PlotOutput, PrintingUsesTheSharedSettingsAndScalesThePrintRectangle) {
  PrintInfo& info = PrintInfo::sharedPrintInfo();
  info.setPaperSize({612, 792});
  info.setMargins(72, 90, 72, 90);
  info.setScalingFactor(0.5);
  plot->printPlot();
  auto* view = plot->window()->findChild<ChartHostingView*>("graphView");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->printRect(), QRectF(0, 0, 234, 306));
  const QByteArray pdf = contents(printedTo);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
}

}  // namespace
