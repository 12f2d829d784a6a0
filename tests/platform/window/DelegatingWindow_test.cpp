/*
 * Checks which delegate calls a window makes, and in what order, when it gains or loses key status
 * and when it closes. Recorder delegates write to one shared log, which the fixture empties before
 * each test. Key status is waited for and not simulated, so the tests need a window system that
 * activates windows.
 */
#include "platform/window/DelegatingWindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStringList>
#include <QTest>

#include "platform/window/WindowDelegate.h"

namespace {

class Recorder : public WindowDelegate {
 public:
  explicit Recorder(QString name) : m_name(std::move(name)) {}
  void windowDidBecomeKey(QWidget*) override { log << m_name + " key"; }
  void windowDidResignKey(QWidget*) override { log << m_name + " resign"; }
  bool windowShouldClose(QWidget*) override {
    log << m_name + " should close";
    return allowClose;
  }
  // Shared by all recorders, so that the calls of two windows stand in one sequence.
  static QStringList log;
  bool allowClose = true;

 private:
  QString m_name;
};
QStringList Recorder::log;

class DelegatingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::log.clear(); }

  // Activation can arrive later through the event loop, so this waits up to 10 seconds and returns
  // false if the window is still not key.
  static bool becomeKey(DelegatingWindow& window) {
    window.makeKeyAndOrderFront();
    return QTest::qWaitFor([&] { return window.isKeyWindow(); }, 10000);
  }
};

TEST_F(DelegatingWindowTest, ActivationMovesKeyFromOneWindowToTheOther) {
  // Declared before the windows, the recorders are destroyed after them, so a window's delegate
  // outlives it.
  Recorder a("a"), b("b");
  DelegatingWindow wa, wb;
  wa.setDelegate(&a);
  wb.setDelegate(&b);
  ASSERT_TRUE(becomeKey(wa));
  ASSERT_TRUE(becomeKey(wb));
  EXPECT_FALSE(wa.isKeyWindow());
  EXPECT_EQ(DelegatingWindow::keyWindow(), &wb);
  EXPECT_EQ(Recorder::log, QStringList({"a key", "a resign", "b key"}));
}

TEST_F(DelegatingWindowTest, CloseButtonAsksAndClosingResignsKeyInsideTheClose) {
  Recorder a("a");
  DelegatingWindow window;
  window.setDelegate(&a);
  ASSERT_TRUE(becomeKey(window));

  a.allowClose = false;
  window.performClose();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Recorder::log, QStringList({"a key", "a should close"}));

  a.allowClose = true;
  window.performClose();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(Recorder::log, QStringList({"a key", "a should close", "a should close", "a resign"}));
  // The window system's later report of the same change is not repeated.
  QTest::qWait(50);
  EXPECT_EQ(Recorder::log.size(), 4);
}

TEST_F(DelegatingWindowTest, CloseWindowDoesNotAsk) {
  Recorder a("a");
  // With a refusal prepared, closeWindow must still close the window and log no question.
  a.allowClose = false;
  DelegatingWindow window;
  window.setDelegate(&a);
  ASSERT_TRUE(becomeKey(window));
  window.closeWindow();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(Recorder::log, QStringList({"a key", "a resign"}));
}

TEST_F(DelegatingWindowTest, ClosingAWindowThatIsNotKeyResignsNothing) {
  Recorder a("a");
  DelegatingWindow window;
  window.setDelegate(&a);
  window.show();
  window.closeWindow();
  QTest::qWait(20);
  EXPECT_FALSE(Recorder::log.contains("a resign"));
}

}  // namespace
