#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>

#include "ControllerFixture.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

// A controller with recording on into a plottable file; plot commands open real windows.
class Plots : public ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    storePrefs([](VORNPrefs& p) { p.setStartOnConnect(false); });
    launch();
    recording = startRecordingFile();
    for (int i = 0; i < 3; ++i) controller->writeDataToFile();
    Panels::main().setResponder([this](const Panels::Request& request) {
      Panels::Answer answer;
      if (std::holds_alternative<Panels::OpenPanelRequest>(request)) answer.path = openPath;
      if (std::holds_alternative<Panels::SavePanelRequest>(request)) answer.path = savePath;
      return answer;
    });
  }

  QStringList identifiers() const {
    QStringList keys;
    for (const auto& [key, plot] : controller->plots) keys << key;
    return keys;
  }

  DelegatingWindow* plotWindow(const QString& identifier) {
    auto entry = controller->plots.find(identifier);
    return entry == controller->plots.end() ? nullptr : entry->second->window();
  }

  bool becameKey(QWidget* window) {
    return waitFor([&] { return QApplication::activeWindow() == window; }, 10000);
  }

  QString closeTitle() const { return controller->closePlotMenu->text(); }
  bool closeEnabled() const { return controller->closePlotMenu->isEnabled(); }

  QString recording;
  std::optional<QString> openPath;
};

TEST_F(Plots, PlotsAreNumberedFromTheTableAndNumberingRestartsWhenAllAreClosed) {
  controller->PlotCurrentFile(nullptr);
  controller->PlotCurrentFile(nullptr);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1", "VORN Plot - 2"}));
  EXPECT_EQ(plotWindow("VORN Plot - 1")->windowTitle(), "VORN Plot - 1");

  EXPECT_TRUE(controller->ClosePlot("VORN Plot - 1"));
  controller->PlotCurrentFile(nullptr);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 2", "VORN Plot - 3"}));

  EXPECT_TRUE(controller->ClosePlot("VORN Plot - 2"));
  EXPECT_TRUE(controller->ClosePlot("VORN Plot - 3"));
  EXPECT_FALSE(controller->ClosePlot("VORN Plot - 3"));
  controller->PlotCurrentFile(nullptr);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
}

TEST_F(Plots, PlotCurrentFileNeedsRecordingAndPlotFileNeedsAChoice) {
  vorn().setRecording(false);
  controller->PlotCurrentFile(nullptr);
  EXPECT_TRUE(controller->plots.empty());

  openPath.reset();
  controller->PlotPreviousFile(nullptr);
  EXPECT_TRUE(controller->plots.empty());

  openPath = QStringLiteral(VORN_TEST_DATA "/plot/defaults.xls");
  controller->PlotPreviousFile(nullptr);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
}

TEST_F(Plots, ANewPlotEndsKeyWithTheItemsNamingIt) {
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  EXPECT_EQ(closeTitle(), QString::fromUtf8("Close “VORN Plot - 1”"));
  EXPECT_EQ(controller->exportPlotMenu->text(), QString::fromUtf8("Export “VORN Plot - 1”…"));
  EXPECT_TRUE(closeEnabled());
  EXPECT_TRUE(controller->exportPlotMenu->isEnabled());
  // The plot window's own menu carries the two items, so they can be chosen while it is key.
  const QList<QAction*> own = window->findChild<QMenu*>("plotFileMenu")->actions();
  EXPECT_TRUE(own.contains(controller->closePlotMenu));
  EXPECT_TRUE(own.contains(controller->exportPlotMenu));
}

TEST_F(Plots, KeyMovesBetweenPlotsAndToTheMainWindow) {
  controller->PlotCurrentFile(nullptr);
  controller->PlotCurrentFile(nullptr);
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 2")));
  plotWindow("VORN Plot - 1")->makeKeyAndOrderFront();
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 1")));
  EXPECT_EQ(closeTitle(), QString::fromUtf8("Close “VORN Plot - 1”"));

  controller->window->show();
  controller->window->activateWindow();
  ASSERT_TRUE(becameKey(controller->window));
  EXPECT_EQ(closeTitle(), tr("close_str"));
  EXPECT_FALSE(closeEnabled());
}

TEST_F(Plots, CloseWindowClosesTheKeyPlotAndResetsTheItems) {
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  QPointer<QObject> plot = controller->plots.begin()->second.get();

  controller->CloseWindow(nullptr);
  EXPECT_TRUE(controller->plots.empty());
  EXPECT_EQ(closeTitle(), tr("close_str"));
  EXPECT_FALSE(closeEnabled());
  // Released once the close has finished, not inside it.
  EXPECT_TRUE(plot);
  EXPECT_TRUE(waitFor([&] { return plot.isNull(); }));
}

TEST_F(Plots, TheCloseShortcutClosesTheKeyPlotWindow) {
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(controller->plots.empty());
}

TEST_F(Plots, ClosingOnePlotLetsAnotherNameItselfWhenItBecomesKey) {
  controller->PlotCurrentFile(nullptr);
  controller->PlotCurrentFile(nullptr);
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 2")));
  plotWindow("VORN Plot - 2")->performClose();
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
  plotWindow("VORN Plot - 1")->makeKeyAndOrderFront();
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 1")));
  EXPECT_EQ(closeTitle(), QString::fromUtf8("Close “VORN Plot - 1”"));
}

TEST_F(Plots, ExportPlotWritesThePngOfTheKeyPlotOnly) {
  controller->PlotCurrentFile(nullptr);
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 1")));
  savePath = home.path() + "/plot.png";
  controller->exportPlotToPNG(nullptr);
  EXPECT_FALSE(QImage(*savePath).isNull());

  controller->window->show();
  controller->window->activateWindow();
  ASSERT_TRUE(becameKey(controller->window));
  savePath = home.path() + "/other.png";
  controller->exportPlotToPNG(nullptr);
  EXPECT_FALSE(QFile::exists(*savePath));
}

TEST_F(Plots, AnUnplottableFileStillOpensAWindow) {
  openPath = QStringLiteral(VORN_TEST_DATA "/plot/three_records.xls");
  controller->PlotPreviousFile(nullptr);
  ASSERT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
  EXPECT_TRUE(plotWindow("VORN Plot - 1")->isVisible());
}

TEST_F(Plots, QuittingClosesEveryPlot) {
  for (int i = 0; i < 3; ++i) controller->PlotCurrentFile(nullptr);
  std::vector<QPointer<DelegatingWindow>> windows;
  for (const QString& id : identifiers()) windows.emplace_back(plotWindow(id));
  controller->applicationWillTerminate();
  EXPECT_TRUE(controller->plots.empty());
  for (const auto& window : windows) EXPECT_TRUE(!window || !window->isVisible());
}

TEST_F(Plots, UnknownClosedIdentifiersChangeNothing) {
  controller->PlotCurrentFile(nullptr);
  NotificationCenter::defaultCenter().postNotificationName("plotWindowClosed",
                                                           QVariant(QString("VORN Plot - 9")));
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
}

}  // namespace
