#include "platform/loop/TerminationSignals.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

#include "platform/loop/Panels.h"
#include "platform/loop/RunLoop.h"

namespace {

// Runs `action` once the innermost modal widget is a T, looking every 20 ms.
template <typename T>
void whenModal(std::function<void(T*)> action) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    if (T* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      action(widget);
    }
  });
  poll->start(20);
}

// Closes whatever is still open every `ms`, so that a failure ends the test instead of hanging it.
class SafetyNet {
 public:
  explicit SafetyNet(int ms) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      m_used = true;
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    m_timer.start(ms);
  }
  bool used() const { return m_used; }

 private:
  QTimer m_timer;
  bool m_used = false;
};

TEST(TerminationSignals, CancelsEveryNestedDialogThenQuits) {
  TerminationSignals::block();
  bool quit = false;
  TerminationSignals termination([&] { quit = true; });
  ASSERT_TRUE(termination.isWatching());

  QTemporaryDir dir;
  QFile existing(dir.filePath("recording.txt"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();

  bool confirmationUp = false;
  // The person confirms an existing name, Qt asks whether to replace it, and the session ends
  // while that question is up.
  whenModal<QFileDialog>([&](QFileDialog* panel) {
    whenModal<QMessageBox>([&](QMessageBox*) {
      confirmationUp = true;
      // Sent to this thread, where it is blocked and waits for the descriptor.
      ::raise(SIGTERM);
    });
    // As the Save button does.
    static_cast<QDialog*>(panel)->accept();
  });
  SafetyNet net(10000);
  Panels::SavePanelRequest request;
  request.directory = dir.path();
  request.defaultName = "recording.txt";
  const std::optional<QString> chosen = Panels::main().runSavePanel(request);

  EXPECT_TRUE(confirmationUp);
  EXPECT_FALSE(net.used()) << "the save panel stayed open after the signal";
  EXPECT_EQ(chosen, std::nullopt);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Until the quit has run, a panel that opens is answered as cancelled at once.
  EXPECT_FALSE(quit);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(Panels::main().runAlert({"Replace?",
                                     "",
                                     Panels::AlertStyle::Warning,
                                     {{"Replace", 1}, {"Cancel", Panels::kCancelTag}}}),
            Panels::kCancelTag);
  EXPECT_FALSE(net.used()) << "an alert was shown while quitting";

  EXPECT_TRUE(QTest::qWaitFor([&] { return quit; }, 10000));
  EXPECT_FALSE(Panels::main().isCancelling());
}

TEST(TerminationSignals, QuitWaitsForTheTopLevelOfTheLoop) {
  TerminationSignals::block();
  int quits = 0;
  TerminationSignals termination([&] { ++quits; });
  bool quitInside = false;
  RunLoop::main().deliver(RunLoop::SourceKind::Command, [&] {
    ::raise(SIGTERM);
    ::raise(SIGINT);
    RunLoop::main().runDefaultMode(0.2);
    quitInside = quits > 0;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 10000));
  EXPECT_FALSE(quitInside);
  QTest::qWait(100);
  EXPECT_EQ(quits, 1) << "two signals, one quit";
}

}  // namespace
