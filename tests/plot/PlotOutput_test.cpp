#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLegend.h"
#include "chart/ChartScatterPlot.h"
#include "platform/loop/Panels.h"
#include "platform/loop/PrintInfo.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/PlotOutputProgress.h"
#include "plot/VORNTempPlotter.h"

#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "RasterisedPdf.h"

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
    plot = VORNTempPlotter::initWithDataFile(QUrl::fromLocalFile(recording()), "VORN Plot - 1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->chartGraph()->bounds().width() > 300; }, 10000));
    printedTo = dir.filePath("printed.pdf");
  }
  void TearDown() override {
    plot->closePlot();
    Panels::main().setResponder({});
    PrintInfo::sharedPrintInfo() = PrintInfo();
  }

  virtual QString recording() { return QStringLiteral(VORN_TEST_DATA "/plot/defaults.xls"); }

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

// The page size of the first page: "/MediaBox [0 0 W H]".
QSizeF mediaBox(const QByteArray& pdf) {
  const qsizetype at = pdf.indexOf("/MediaBox [");
  if (at < 0) return QSizeF();
  const QList<QByteArray> numbers =
      pdf.mid(at + 11, pdf.indexOf(']', at) - at - 11).simplified().split(' ');
  if (numbers.size() != 4) return QSizeF();
  return QSizeF(numbers[2].toDouble(), numbers[3].toDouble());
}

mode_t kindOf(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & S_IFMT;
}

// Opening a FIFO for writing used to wait for a reader for ever, with the window and the
// readings stopped.
TEST_F(PlotOutput, ExportsToAFifoFailAtOnceAndLeaveIt) {
  for (const char* name : {"out.png", "out.pdf", "out.txt"}) {
    chosen = dir.filePath(name);
    ASSERT_EQ(::mkfifo(QFile::encodeName(*chosen).constData(), 0644), 0);
  }
  chosen = dir.filePath("out.png");
  plot->exportToPNG(nullptr);
  plot->exportToPNGFile(QUrl::fromLocalFile(*chosen));
  chosen = dir.filePath("out.pdf");
  plot->exportToPDF(nullptr);
  chosen = dir.filePath("out.txt");
  plot->exportData(nullptr);
  const QStringList left =
      QDir(dir.path())
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  EXPECT_EQ(left, QStringList({"out.pdf", "out.png", "out.txt"}));
  for (const QString& name : left) EXPECT_EQ(kindOf(dir.filePath(name)), mode_t(S_IFIFO));
}

// As on a full disk: every write past a few bytes fails.
TEST_F(PlotOutput, AFailedExportLeavesTheOldFile) {
  for (const char* name : {"old.png", "old.pdf", "old.txt"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("what was there");
  }
  {
    const FileSizeLimit limit(64);
    chosen = dir.filePath("old.png");
    plot->exportToPNG(nullptr);
    chosen = dir.filePath("old.pdf");
    plot->exportToPDF(nullptr);
    plot->exportToDataFile(QUrl::fromLocalFile(dir.filePath("old.txt")));
  }
  for (const char* name : {"old.png", "old.pdf", "old.txt"})
    EXPECT_EQ(contents(dir.filePath(name)), "what was there") << name;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"old.pdf", "old.png", "old.txt"}));

  // And with room enough each export replaces it.
  chosen = dir.filePath("old.png");
  plot->exportToPNG(nullptr);
  EXPECT_FALSE(QImage(*chosen).isNull());
  plot->exportToDataFile(QUrl::fromLocalFile(dir.filePath("old.txt")));
  EXPECT_TRUE(contents(dir.filePath("old.txt")).startsWith("VORN Plot: "));
}

// The page comes out as the shared settings have it, upright or turned, one vector page.
TEST_F(PlotOutput, PrintsOnLetterAndA4UprightAndTurned) {
  auto* view = plot->window()->findChild<ChartHostingView*>("graphView");
  ASSERT_TRUE(view);
  for (const QSizeF paper :
       {QSizeF(612, 792), QSizeF(792, 612), QSizeF(595, 842), QSizeF(842, 595)}) {
    SCOPED_TRACE(paper.width());
    PrintInfo& info = PrintInfo::sharedPrintInfo();
    info.setPaperSize(paper);
    info.setMargins(72, 90, 72, 90);
    QFile::remove(printedTo);
    plot->printPlot();
    EXPECT_EQ(view->printRect(), QRectF(0, 0, paper.width() - 144, paper.height() - 180));
    const QByteArray pdf = contents(printedTo);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QSizeF page = mediaBox(pdf);
    EXPECT_NEAR(page.width(), paper.width(), 1.0);
    EXPECT_NEAR(page.height(), paper.height(), 1.0);
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
  }
}

// A recording of 2100 series over four lines: a chart that is printed and exported in steps.
class WidePlotOutput : public PlotOutput {
 protected:
  QString recording() override {
    const QString path = dir.filePath(QStringLiteral("wide.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return path;
    QByteArray text = "Lab<sepcodes 0A,09>:Date_Time";
    for (int s = 0; s < 2100; ++s) text += "\tS" + QByteArray::number(s);
    for (int line = 0; line < 4; ++line) {
      text += "\n06/04/2019 10:00:0" + QByteArray::number(line);
      for (int s = 0; s < 2100; ++s) text += '\t' + QByteArray::number((s + line * 7) % 50);
    }
    file.write(text + '\n');
    return path;
  }
  void SetUp() override {
    PlotOutput::SetUp();
    plot->outputs().setStepBudget(20000);
  }

  // Runs the loop until every output has finished.
  bool finished() {
    return QTest::qWaitFor([&] { return plot->outputs().underWay() == 0; }, 60000);
  }
  // The chart as the one-go path draws it now.
  QImage oneGoImage() const {
    return plot->chartGraph()->imageOfLayer().convertToFormat(QImage::Format_RGB32);
  }
  QImage oneGoPdfPage() {
    const QString path = dir.filePath(QStringLiteral("one-go.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(plot->chartGraph()->dataForPDF());
    file.close();
    const QImage page = rasterisedPdf(path);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-page.png"));
    return page;
  }
  QImage page(const QString& pdf) {
    const QImage image = rasterisedPdf(pdf);
    QFile::remove(pdf + QStringLiteral("-page.png"));
    return image;
  }
};

// PNG and PDF are drawn in steps: a timer due at once fires before the file is there, the
// progress shows over the chart meanwhile, and the file is then the one the one-go path writes.
TEST_F(WidePlotOutput, ExportsInStepsWhileATimerFires) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      << "poppler-utils (scripts/bootstrap installs it)";
  for (const bool png : {true, false}) {
    SCOPED_TRACE(png ? "png" : "pdf");
    chosen = dir.filePath(png ? QStringLiteral("plot.png") : QStringLiteral("plot.pdf"));
    bool fired = false;
    bool writtenWhenFired = true;
    QTimer::singleShot(0, [&] {
      fired = true;
      writtenWhenFired = QFile::exists(*chosen);
    });
    png ? plot->exportToPNG(nullptr) : plot->exportToPDF(nullptr);
    EXPECT_FALSE(QFile::exists(*chosen));
    EXPECT_EQ(plot->outputs().underWay(), 1);
    const auto* progress = plot->window()->findChild<PlotOutputProgress*>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->text(), png ? "Exporting PNG\u2026" : "Exporting PDF\u2026");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(fired);
    EXPECT_FALSE(writtenWhenFired);
    QTest::qWait(20);
    EXPECT_FALSE(plot->window()->findChild<PlotOutputProgress*>());
    if (png) {
      EXPECT_EQ(QImage(*chosen).convertToFormat(QImage::Format_RGB32), oneGoImage());
    } else {
      const QByteArray pdf = contents(*chosen);
      EXPECT_EQ(pdfPages(pdf), 1);
      EXPECT_FALSE(pdf.contains("/Subtype /Image"));
      EXPECT_EQ(page(*chosen), oneGoPdfPage());
    }
  }
}

// A print in steps comes out as the one-go print does, on one vector page, written whole.
TEST_F(WidePlotOutput, PrintsInStepsAsInOneGo) {
  PrintInfo::sharedPrintInfo().setPaperSize({612, 792});
  plot->printPlot();
  EXPECT_FALSE(QFile::exists(printedTo));
  EXPECT_EQ(plot->outputs().underWay(), 1);
  ASSERT_TRUE(finished());
  const QByteArray pdf = contents(printedTo);
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));

  auto* view = plot->window()->findChild<ChartHostingView*>("graphView");
  ASSERT_TRUE(view);
  const QString oneGo = dir.filePath(QStringLiteral("one-go-print.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    PrintInfo::sharedPrintInfo().applyTo(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(oneGo);
    view->print(printer);
  }
  EXPECT_EQ(page(printedTo), page(oneGo));
}

// The file holds the chart as it stood when the export began: a legend click and a resize on the
// way change the window, not the file.
TEST_F(WidePlotOutput, AChangeMeanwhileDoesNotReachTheFile) {
  const QImage before = oneGoImage();
  chosen = dir.filePath(QStringLiteral("plot.png"));
  plot->exportToPNG(nullptr);
  QApplication::processEvents();
  const std::shared_ptr<ChartGraph> graph = plot->chartGraph();
  plot->legendEntryWasSelected(*graph->legend(), *graph->allPlots()[0]);
  plot->window()->resize(plot->window()->size() + QSize(120, 80));
  QApplication::processEvents();
  ASSERT_TRUE(finished());
  ASSERT_TRUE(graph->allPlots()[0]->isHidden());
  ASSERT_NE(oneGoImage().size(), before.size());
  EXPECT_EQ(QImage(*chosen).convertToFormat(QImage::Format_RGB32), before);
}

// Closing the window on the way cancels every output: the old files stay as they were, and no
// partial, temporary or spool file is left, here or in the temporary folder.
TEST_F(WidePlotOutput, ClosingTheWindowCancelsEveryOutput) {
  // A temporary folder of its own, where the print spools.
  const QString temporary = dir.filePath(QStringLiteral("temporary"));
  ASSERT_TRUE(QDir().mkpath(temporary));
  const QByteArray oldTemporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temporary));
  for (const char* name : {"old.png", "old.pdf", "printed.pdf"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("what was there");
  }
  // The drawings wait at their first step until the window has closed.
  auto held = std::make_shared<QSemaphore>();
  const std::weak_ptr<QSemaphore> drawings = held;
  plot->outputs().setStepGate([held] { held->acquire(); });
  chosen = dir.filePath(QStringLiteral("old.png"));
  plot->exportToPNG(nullptr);
  chosen = dir.filePath(QStringLiteral("old.pdf"));
  plot->exportToPDF(nullptr);
  plot->printPlot();
  plot->outputs().setStepGate({});
  QApplication::processEvents();
  QApplication::processEvents();
  const QStringList spooling = QDir(temporary).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(spooling.size(), 1);
  ASSERT_EQ(plot->outputs().underWay(), 3);
  EXPECT_EQ(plot->window()->findChildren<PlotOutputProgress*>().size(), 3);
  plot->closePlot();
  EXPECT_EQ(plot->outputs().underWay(), 0);
  held->release(1000);
  held.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawings.expired(); }, 10000));
  QApplication::processEvents();
  for (const char* name : {"old.png", "old.pdf", "printed.pdf"})
    EXPECT_EQ(contents(dir.filePath(name)), "what was there") << name;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"old.pdf", "old.png", "printed.pdf", "temporary", "wide.txt"}));
  EXPECT_TRUE(
      QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  if (oldTemporary.isNull()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", oldTemporary);
  }
}

}  // namespace
