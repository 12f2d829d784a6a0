#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>

#include "ControllerFixture.h"

// Positions print as numbers.
void PrintTo(const QPoint& point, std::ostream* out) { *out << point.x() << "," << point.y(); }
void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

class Controller : public ControllerFixture {};

TEST_F(Controller, ConstructionNeedsNoLaunchAndHoldsEveryOutlet) {
  VORNAppDelegate& c = *controller;
  EXPECT_NE(c.window, nullptr);
  EXPECT_NE(c.miniWindow, nullptr);
  EXPECT_EQ(c.localVorn, nullptr);
  EXPECT_FALSE(c.VORNTimerStarted());
  EXPECT_EQ(c.etHours(), 0);
  const QObject* outlets[] = {c.stat_field,
                              c.tempc_field,
                              c.tempf_field,
                              c.rh_field,
                              c.dpc_field,
                              c.dpf_field,
                              c.date_field,
                              c.file_stat_field,
                              c.temp_field,
                              c.dpt_field,
                              c.temp_field_s,
                              c.dpt_field_s,
                              c.rhm_field,
                              c.mini_btn,
                              c.calc_btn,
                              c.file_record_btn,
                              c.file_pause_play_btn,
                              c.file_stop_btn,
                              c.file_plot_btn,
                              c.start_stop_btn,
                              c.read_timing_btn,
                              c.show_prefs_btn,
                              c.show_mini_btn,
                              c.reset_menu,
                              c.startFile_menu,
                              c.playPause_menu,
                              c.stopFile_menu,
                              c.plotCurrentFile_menu,
                              c.plotPreviousFile_menu,
                              c.closePlotMenu,
                              c.exportPlotMenu,
                              c.prefs_menu,
                              c.mini_menu,
                              c.duration_field};
  for (const QObject* outlet : outlets) {
    ASSERT_NE(outlet, nullptr);
    EXPECT_FALSE(outlet->objectName().isEmpty());
  }
}

TEST_F(Controller, AlarmColoursMarkTheDisplayUnitsValuesOutsideTheLimits) {
  launchConnected([](VORNPrefs& p) {
    p.setALRM_active(true);
    p.setDisplayC(false);
    p.setALRM_hitemp(70.0);  // °F: the reading's 75.0 °F is above it
    p.setALRM_lotemp(32.0);
    p.setALRM_hidewpt(100.0);
    p.setALRM_lodewpt(32.0);
  });
  VORNAppDelegate& c = *controller;
  const QColor dateColor(Qt::blue);
  QPalette palette = c.date_field->palette();
  palette.setColor(QPalette::Text, dateColor);
  c.date_field->setPalette(palette);

  c.StartVORNTimer(nullptr);
  EXPECT_EQ(textColor(c.tempf_field), kRed);
  EXPECT_EQ(textColor(c.temp_field), kRed);
  EXPECT_EQ(textColor(c.tempc_field), kGreen);
  EXPECT_EQ(textColor(c.dpf_field), kGreen);
  EXPECT_EQ(textColor(c.dpc_field), kGreen);
  EXPECT_EQ(textColor(c.dpt_field), kGreen);
  EXPECT_EQ(textColor(c.rh_field), kGreen);
  EXPECT_EQ(textColor(c.rhm_field), kGreen);
  EXPECT_EQ(textColor(c.date_field), dateColor);
  for (const QWidget* field :
       {static_cast<QWidget*>(c.tempc_field), static_cast<QWidget*>(c.tempf_field),
        static_cast<QWidget*>(c.rh_field), static_cast<QWidget*>(c.dpc_field),
        static_cast<QWidget*>(c.dpf_field), static_cast<QWidget*>(c.date_field)})
    EXPECT_EQ(backgroundColor(field), kDarkGray) << field->objectName().toStdString();
  // The mini window shows the display unit.
  EXPECT_EQ(c.temp_field->text(), "75.0");
  EXPECT_EQ(c.temp_field_s->text(), tr("mini_label_TF"));
  EXPECT_EQ(c.dpt_field_s->text(), tr("mini_label_DF"));
  EXPECT_EQ(c.dpt_field->text(), "55.3");
  EXPECT_EQ(c.rhm_field->text(), "50.3");
}

TEST_F(Controller, WithoutAlarmsEveryValueIsGreenOnDarkGreyWhileReading) {
  launchConnected([](VORNPrefs& p) {
    p.setALRM_active(false);
    p.setALRM_hitemp(-10.0);
  });
  VORNAppDelegate& c = *controller;
  c.StartVORNTimer(nullptr);
  for (const QWidget* field :
       {static_cast<QWidget*>(c.tempc_field), static_cast<QWidget*>(c.tempf_field),
        static_cast<QWidget*>(c.rh_field), static_cast<QWidget*>(c.dpc_field),
        static_cast<QWidget*>(c.dpf_field), static_cast<QWidget*>(c.date_field),
        static_cast<QWidget*>(c.temp_field), static_cast<QWidget*>(c.dpt_field),
        static_cast<QWidget*>(c.rhm_field)})
    EXPECT_EQ(textColor(field), kGreen) << field->objectName().toStdString();
  EXPECT_EQ(backgroundColor(c.date_field), kDarkGray);
  EXPECT_EQ(c.date_field->text(),
            vorn().readData().currDate().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
  EXPECT_EQ(c.temp_field_s->text(), tr("mini_label_TC"));
}

TEST_F(Controller, BadgeLookupMatchesTheExactBaseName) {
  QString path = "unchanged";
  EXPECT_TRUE(controller->badgeFilePath("buttonsPlay", std::nullopt, path));
  EXPECT_TRUE(path.endsWith("/buttonsPlay.png"));
  EXPECT_FALSE(QImage(path).isNull());
  path = "unchanged";
  EXPECT_FALSE(controller->badgeFilePath("buttonsplay", std::nullopt, path));
  EXPECT_FALSE(controller->badgeFilePath("noSuchImage", std::nullopt, path));
  EXPECT_FALSE(controller->badgeFilePath("buttonsPlay", QStringLiteral("elsewhere"), path));
  EXPECT_EQ(path, "unchanged");
}

// How much the pixels darken what lies behind them: their opacity times their darkness.
double ink(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  double sum = 0.0;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = argb.pixel(x, y);
      sum += qAlpha(pixel) / 255.0 * (255 - qGray(pixel)) / 255.0;
    }
  return sum;
}

TEST_F(Controller, ThePausePlayImageIsDimmedWhileTheButtonIsDisabled) {
  storePrefs([](VORNPrefs&) {});
  launch();
  VORNAppDelegate& c = *controller;
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "buttonsPlay" : "buttonsPause");
    vorn().setPaused(paused);
    ASSERT_FALSE(c.file_pause_play_btn->isEnabled());
    const QIcon icon = c.file_pause_play_btn->icon();
    const QSize size = c.file_pause_play_btn->iconSize();
    const double normal = ink(icon.pixmap(size, QIcon::Normal).toImage());
    ASSERT_GT(normal, 0.0);
    EXPECT_LT(ink(icon.pixmap(size, QIcon::Disabled).toImage()), 0.5 * normal);
  }
}

TEST_F(Controller, MiniWindowStandsInForTheMainWindow) {
  storePrefs([](VORNPrefs& p) { p.setMiniWindowFloats(true); });
  launch();
  VORNAppDelegate& c = *controller;
  c.window->show();
  EXPECT_TRUE(c.applicationShouldTerminateAfterLastWindowClosed());

  c.showMiniWindow(c.show_mini_btn);
  EXPECT_TRUE(c.showMini);
  EXPECT_TRUE(c.miniWindow->isVisible());
  EXPECT_FALSE(c.window->isVisible());
  EXPECT_TRUE(c.miniWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(c.miniWindow->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(c.miniWindow->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_FALSE(c.applicationShouldTerminateAfterLastWindowClosed());
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());

  c.showMainWindow(c.mini_btn);
  EXPECT_FALSE(c.showMini);
  EXPECT_FALSE(c.miniWindow->isVisible());
  EXPECT_TRUE(c.window->isVisible());
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());

  // Floating follows the preference each time the mini window is shown.
  prefs().setMiniWindowFloats(false);
  c.showMiniWindow(nullptr);
  EXPECT_FALSE(c.miniWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  c.showMainWindow(nullptr);
}

// Stands in for a window manager that forgets where a hidden window stood: it places the window
// anew, one cascade step further, unless the program says again where it goes.
class ForgetfulWindowManager : public QObject {
 public:
  explicit ForgetfulWindowManager(std::initializer_list<QWidget*> windows) {
    for (QWidget* window : windows) window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      auto* window = static_cast<QWidget*>(watched);
      window->move(window->pos() + QPoint(179, 45));
    }
    return false;
  }
};

TEST_F(Controller, SwitchingWindowsPutsEachBackWhereItWas) {
  storePrefs([](VORNPrefs& p) { p.setMiniWindowFloats(false); });
  launch();
  VORNAppDelegate& c = *controller;
  ForgetfulWindowManager manager{c.window, c.miniWindow};
  c.window->move(120, 90);
  c.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
  c.showMiniWindow(nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(c.miniWindow));
  c.miniWindow->move(700, 40);
  spin(20);
  const QRect miniFrame = c.miniWindow->frameGeometry();
  const QRect miniClient = c.miniWindow->geometry();
  c.showMainWindow(nullptr);
  spin(20);
  const QRect mainFrame = c.window->frameGeometry();
  const QRect mainClient = c.window->geometry();
  ASSERT_EQ(mainFrame.topLeft(), QPoint(120, 90));
  ASSERT_EQ(miniFrame.topLeft(), QPoint(700, 40));

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    c.showMiniWindow(nullptr);
    spin(20);
    EXPECT_EQ(c.miniWindow->frameGeometry(), miniFrame);
    EXPECT_EQ(c.miniWindow->geometry(), miniClient);
    // Changing the floating re-creates the window; it keeps its place all the same.
    prefs().setMiniWindowFloats(round % 2 == 1);
    c.showMainWindow(nullptr);
    spin(20);
    EXPECT_EQ(c.window->frameGeometry(), mainFrame);
    EXPECT_EQ(c.window->geometry(), mainClient);
  }
  // Closed by its own close button, the mini window keeps its place too.
  c.showMiniWindow(nullptr);
  spin(20);
  c.miniWindow->close();
  spin(20);
  EXPECT_EQ(c.window->frameGeometry(), mainFrame);
  c.showMiniWindow(nullptr);
  spin(20);
  EXPECT_EQ(c.miniWindow->frameGeometry(), miniFrame);
  c.showMainWindow(nullptr);
  c.window->hide();
}

// Closed by its close button while a plot window keeps the application running, the main window
// comes back from the Window menu where it stood.
TEST_F(Controller, ClosedMainWindowComesBackWhereItWas) {
  storePrefs([](VORNPrefs& p) { p.setMiniWindowFloats(false); });
  launch();
  VORNAppDelegate& c = *controller;
  QWidget plotWindow;
  plotWindow.show();
  ForgetfulWindowManager manager{c.window};
  c.window->move(559, 427);
  c.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
  spin(20);
  const QRect frame = c.window->frameGeometry();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(c.window->close());
    spin(20);
    EXPECT_FALSE(c.window->isVisible());
    c.showMainWindow(nullptr);
    spin(20);
    EXPECT_EQ(c.window->frameGeometry(), frame);
  }
  c.window->hide();
}

TEST_F(Controller, ClosingTheStandingInMiniWindowBringsTheMainWindowBack) {
  storePrefs([](VORNPrefs&) {});
  launch();
  VORNAppDelegate& c = *controller;
  c.window->show();
  c.showMiniWindow(nullptr);
  ASSERT_FALSE(c.window->isVisible());
  c.miniWindow->close();
  EXPECT_FALSE(c.miniWindow->isVisible());
  EXPECT_TRUE(c.window->isVisible());
  EXPECT_FALSE(c.showMini);
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
  c.window->hide();
}

TEST_F(Controller, ControlsSendTheirCommands) {
  launchConnected();
  VORNAppDelegate& c = *controller;
  c.start_stop_btn->click();
  EXPECT_TRUE(c.VORNTimerStarted());
  c.start_stop_btn->click();
  EXPECT_FALSE(c.VORNTimerStarted());

  savePath = home.path() + "/clicked.txt";
  c.file_record_btn->click();
  EXPECT_TRUE(vorn().recording());
  EXPECT_EQ(fileLines(*savePath).size(), 1);
  c.playPause_menu->trigger();
  EXPECT_TRUE(vorn().paused());
  c.file_pause_play_btn->click();
  EXPECT_FALSE(vorn().paused());
  c.stopFile_menu->trigger();
  EXPECT_FALSE(vorn().recording());

  c.reset_menu->trigger();
  EXPECT_EQ(sent(0x03), 1);
  c.show_prefs_btn->click();
  EXPECT_TRUE(c.editingPrefs);
  ASSERT_NE(c.PreferencesPanel, nullptr);
  EXPECT_TRUE(c.PreferencesPanel->isVisible());
  c.PreferencesPanel->reject();
  EXPECT_FALSE(c.editingPrefs);

  // The plot commands do nothing yet.
  c.plotPreviousFile_menu->trigger();
  EXPECT_TRUE(c.plots.empty());
}

}  // namespace
