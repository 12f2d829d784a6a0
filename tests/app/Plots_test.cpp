/*
 * Opens real plot windows through the controller and checks how the plot table, the window that
 * has the focus and the close and export items keep in step. The fixture starts a recording with a
 * few lines in it and answers file panels from openPath and savePath, so no dialog waits for a
 * user. Window activation takes time, so tests wait for a window to become active before they rely
 * on it.
 */
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStringList>
#include <QToolBar>

#include "ControllerFixture.h"
#include "platform/loop/RunLoop.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

// A controller with recording on into a plottable file; plot commands open real windows.
class Plots : public ControllerFixture {
 protected:
  // The preferences are stored before launch so that the controller starts with them, and the
  // recording file can only be started afterwards. The three written lines give the plots
  // something to show.
  void SetUp() override {
    ControllerFixture::SetUp();
    storePrefs([](VORNPrefs& p) { p.setStartOnConnect(false); });
    launch();
    recording = startRecordingFile();
    for (int i = 0; i < 3; ++i) controller->writeDataToFile();
    Panels::main().setResponder([this](const Panels::Request& request) {
      Panels::Answer answer;
      // Open and save panels are answered from separate members, read when the panel is asked for.
      // Tests can therefore change a path at any time before the command.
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

  // Gives null for an identifier that is not in the table.
  DelegatingWindow* plotWindow(const QString& identifier) {
    auto entry = controller->plots.find(identifier);
    return entry == controller->plots.end() ? nullptr : entry->second->window();
  }

  // The window system grants activation in its own time, hence the wait with a generous limit
  // instead of a direct check.
  bool becameKey(QWidget* window) {
    return waitFor([&] { return QApplication::activeWindow() == window; }, 10000);
  }

  QString closeTitle() const { return controller->closePlotMenu->text(); }
  bool closeEnabled() const { return controller->closePlotMenu->isEnabled(); }

  QString recording;
  // Left empty, it answers the open panel without a file, as if nothing had been chosen.
  std::optional<QString> openPath;
};

TEST_F(Plots, PlotsAreNumberedFromTheTableAndNumberingRestartsWhenAllAreClosed) {
  controller->PlotCurrentFile(nullptr);
  controller->PlotCurrentFile(nullptr);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1", "VORN Plot - 2"}));
  EXPECT_EQ(plotWindow("VORN Plot - 1")->windowTitle(), "VORN Plot - 1");

  EXPECT_TRUE(controller->ClosePlot("VORN Plot - 1"));
  controller->PlotCurrentFile(nullptr);
  // One plot is left, so counting starts at 1 + 1 = 2; that is taken, and the new plot gets 3.
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 2", "VORN Plot - 3"}));

  EXPECT_TRUE(controller->ClosePlot("VORN Plot - 2"));
  EXPECT_TRUE(controller->ClosePlot("VORN Plot - 3"));
  // Closing a plot that is no longer in the table reports false and does no more.
  EXPECT_FALSE(controller->ClosePlot("VORN Plot - 3"));
  controller->PlotCurrentFile(nullptr);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
}

TEST_F(Plots, PlotCurrentFileNeedsRecordingAndPlotFileNeedsAChoice) {
  // The recording file still exists, so it is the flag alone that keeps the plot from opening.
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
  // The titles are set when the window becomes active, so they are checked only after this wait.
  ASSERT_TRUE(becameKey(window));
  EXPECT_EQ(closeTitle(), QString::fromUtf8("Close “VORN Plot - 1”"));
  EXPECT_EQ(controller->exportPlotMenu->text(), QString::fromUtf8("Export “VORN Plot - 1”…"));
  EXPECT_TRUE(closeEnabled());
  EXPECT_TRUE(controller->exportPlotMenu->isEnabled());
}

TEST_F(Plots, APlotWindowsMenusCarryTheApplicationsCommandsOnce) {
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  auto action = [&](const char* name) { return controller->window->findChild<QAction*>(name); };
  // The main window's own actions, so their enabling is the main window's.
  const QList<QAction*> file = window->findChild<QMenu*>("plotFileMenu")->actions();
  // Compares the action objects themselves, not their texts: the plot window has to share the main
  // window's actions and not hold copies.
  for (QAction* command : {controller->plotPreviousFile_menu, controller->exportPlotMenu,
                           controller->closePlotMenu, action("quit_menu")})
    EXPECT_TRUE(file.contains(command)) << command->objectName().toStdString();
  const QList<QAction*> windows = window->findChild<QMenu*>("plotWindowMenu")->actions();
  // The whole list is compared, so order counts too; the main window's entry comes first, which
  // the next test relies on.
  EXPECT_EQ(windows, QList<QAction*>({action("main_menu"), controller->mini_menu}));
  // One export entry, the titled one; the toolbar keeps its own.
  auto* ownExport = window->findChild<QAction*>("exportToPNG_action");
  EXPECT_FALSE(file.contains(ownExport));
  EXPECT_TRUE(window->findChild<QToolBar*>("plotToolBar")->actions().contains(ownExport));
}

TEST_F(Plots, AClosedMainWindowComesBackFromAPlotWindow) {
  controller->window->show();
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  // Closing only hides the main window. Its actions live on, which is what lets a plot window
  // bring it back.
  controller->window->close();
  ASSERT_FALSE(controller->window->isVisible());
  window->findChild<QMenu*>("plotWindowMenu")->actions().first()->trigger();
  EXPECT_TRUE(controller->window->isVisible());
}

TEST_F(Plots, PlotFileAndQuitShortcutsWorkInAPlotWindow) {
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  openPath = QStringLiteral(VORN_TEST_DATA "/plot/defaults.xls");
  // The key goes to the plot window, so it works only because that window carries the shared
  // action.
  QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1", "VORN Plot - 2"}));

  // The newly opened plot must be active before the next shortcut is sent to it.
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 2")));
  // Counts how often the quit action fires, since quitting has no other effect that can be seen
  // here.
  QSignalSpy quit(controller->window->findChild<QAction*>("quit_menu"), &QAction::triggered);
  QTest::keyClick(plotWindow("VORN Plot - 2"), Qt::Key_Q, Qt::ControlModifier);
  // No application loop runs here, so the quit ends nothing but the loop's timers.
  RunLoop::main().endTermination();
  EXPECT_EQ(quit.count(), 1);
}

TEST_F(Plots, KeyMovesBetweenPlotsAndToTheMainWindow) {
  controller->PlotCurrentFile(nullptr);
  controller->PlotCurrentFile(nullptr);
  // Waits for the second plot first; otherwise its late activation could take the focus back after
  // the first has been brought forward.
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 2")));
  plotWindow("VORN Plot - 1")->makeKeyAndOrderFront();
  ASSERT_TRUE(becameKey(plotWindow("VORN Plot - 1")));
  EXPECT_EQ(closeTitle(), QString::fromUtf8("Close “VORN Plot - 1”"));

  controller->window->show();
  controller->window->activateWindow();
  ASSERT_TRUE(becameKey(controller->window));
  EXPECT_EQ(closeTitle(), tr("close_str"));
  // With the main window active there is no plot to close, although both are still open.
  EXPECT_FALSE(closeEnabled());
}

TEST_F(Plots, CloseWindowClosesTheKeyPlotAndResetsTheItems) {
  controller->PlotCurrentFile(nullptr);
  DelegatingWindow* window = plotWindow("VORN Plot - 1");
  ASSERT_TRUE(becameKey(window));
  // A guarded pointer, which turns null when the plot is destroyed and so shows when that happens.
  QPointer<QObject> plot = controller->plots.begin()->second.get();

  controller->CloseWindow(nullptr);
  EXPECT_TRUE(controller->plots.empty());
  EXPECT_EQ(closeTitle(), tr("close_str"));
  EXPECT_FALSE(closeEnabled());
  // Released once the close has finished, not inside it.
  EXPECT_TRUE(plot);
  // The plot leaves the table at once but is destroyed only when the event loop runs again.
  // Destroying it during the close would pull the object out from under its own window's close
  // handling.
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
  // Closes through the window instead of ClosePlot; the plot must leave the table this way as
  // well.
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
  // Loading the file back proves that it holds a readable image and not merely that it exists.
  EXPECT_FALSE(QImage(*savePath).isNull());

  controller->window->show();
  controller->window->activateWindow();
  ASSERT_TRUE(becameKey(controller->window));
  savePath = home.path() + "/other.png";
  controller->exportPlotToPNG(nullptr);
  // A save path was ready, so the missing file shows that the export did nothing without an active
  // plot.
  EXPECT_FALSE(QFile::exists(*savePath));
}

TEST_F(Plots, AnUnplottableFileStillOpensAWindow) {
  // The file opens but cannot be plotted; the user still gets a visible window, and it is numbered
  // like any other.
  openPath = QStringLiteral(VORN_TEST_DATA "/plot/three_records.xls");
  controller->PlotPreviousFile(nullptr);
  ASSERT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
  EXPECT_TRUE(plotWindow("VORN Plot - 1")->isVisible());
}

TEST_F(Plots, QuittingClosesEveryPlot) {
  for (int i = 0; i < 3; ++i) controller->PlotCurrentFile(nullptr);
  std::vector<QPointer<DelegatingWindow>> windows;
  // Collected before termination, because the table is empty afterwards. The guarded pointers
  // allow a window to be either destroyed or just hidden.
  for (const QString& id : identifiers()) windows.emplace_back(plotWindow(id));
  controller->applicationWillTerminate();
  EXPECT_TRUE(controller->plots.empty());
  for (const auto& window : windows) EXPECT_TRUE(!window || !window->isVisible());
}

TEST_F(Plots, UnknownClosedIdentifiersChangeNothing) {
  controller->PlotCurrentFile(nullptr);
  // Posts the closing notice directly with an identifier that no plot has; the open plot must stay
  // in the table.
  NotificationCenter::defaultCenter().postNotificationName("plotWindowClosed",
                                                           QVariant(QString("VORN Plot - 9")));
  EXPECT_EQ(identifiers(), QStringList({"VORN Plot - 1"}));
}

}  // namespace
