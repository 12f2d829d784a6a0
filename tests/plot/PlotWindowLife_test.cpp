/*
 * Checks which notifications a plot window posts as it becomes key, closes and resigns, and in
 * what order. The fixture's observer appends them to a log that the tests compare with exact
 * lists. Closing by the window's button and closing through closePlot give opposite orders, so
 * each has its own test.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QStringList>
#include <QTest>

#include "platform/notify/NotificationCenter.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/VORNTempPlotter.h"

namespace {

// Opens a recording plot and records the three notifications as "name object".
class PlotWindowLife : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString& name :
         {ZRK_XYPlotter::kPlotWindowMadeKey, ZRK_XYPlotter::kPlotWindowResignedKey,
          ZRK_XYPlotter::kPlotWindowClosed}) {
      NotificationCenter::defaultCenter().addObserver(
          &observer, name, [this](const Notification& n) {
            // An object that is not a widget casts to null and is logged in its string form
            // instead of by window title.
            QWidget* window = qobject_cast<QWidget*>(n.objectAsQObject());
            log << n.name + " " + (window ? window->windowTitle() : n.object.toString());
          });
    }
    plot = VORNTempPlotter::initWithDataFile(
        QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/defaults.xls")), "VORN Plot - 1");
    // Waiting for key status here lets a test clear the log and then see just what its own action
    // posts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->window()->isKeyWindow(); }, 10000));
  }
  // The handler writes to this fixture's log, so it must leave the shared center before the
  // fixture is destroyed.
  void TearDown() override { NotificationCenter::defaultCenter().removeObserver(&observer); }

  QObject observer;
  QStringList log;
  std::shared_ptr<VORNTempPlotter> plot;
};

TEST_F(PlotWindowLife, BecomingKeyPostsWithTheWindowAfterTheContentTookFocus) {
  EXPECT_EQ(log, QStringList({"plotWindowMadeKey VORN Plot - 1"}));
  EXPECT_TRUE(plot->window()->centralWidget()->isAncestorOf(QApplication::focusWidget()) ||
              plot->window()->centralWidget() == QApplication::focusWidget());
}

TEST_F(PlotWindowLife, CloseButtonPostsClosedBeforeResigning) {
  log.clear();
  plot->window()->performClose();
  EXPECT_FALSE(plot->window()->isVisible());
  EXPECT_EQ(log,
            QStringList({"plotWindowClosed VORN Plot - 1", "plotWindowResignedKey VORN Plot - 1"}));
}

TEST_F(PlotWindowLife, ClosePlotResignsBeforePostingClosed) {
  log.clear();
  plot->closePlot();
  EXPECT_FALSE(plot->window()->isVisible());
  EXPECT_EQ(log,
            QStringList({"plotWindowResignedKey VORN Plot - 1", "plotWindowClosed VORN Plot - 1"}));
}

TEST_F(PlotWindowLife, AnotherWindowIsRefusedAndNothingIsTornDown) {
  DelegatingWindow other;
  log.clear();
  EXPECT_FALSE(plot->windowShouldClose(&other));
  EXPECT_TRUE(log.isEmpty());
  // killGraph brings maxPoints to 0, so a count still at 3 shows the graph was kept.
  EXPECT_EQ(plot->maxPoints(), 3);
}

TEST_F(PlotWindowLife, KillGraphTwiceDoesNoHarm) {
  plot->killGraph();
  EXPECT_EQ(plot->maxPoints(), 0);
  plot->killGraph();
  EXPECT_EQ(plot->maxPoints(), 0);
  plot->closePlot();
  EXPECT_FALSE(plot->window()->isVisible());
}

}  // namespace
