#include "platform/loop/RunLoop.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/loop/ModalSession.h"
#include "platform/loop/Timer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the Qt loop from the test body, which is the top level of the run loop.
void spinTopLevel(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Spins the top level until `done` holds or `limit` seconds pass.
template <typename Done>
bool spinUntil(Done done, double limit = 10.0) {
  const auto start = Clock::now();
  while (!done() && secondsSince(start) < limit) spinTopLevel(0.01);
  return done();
}

// Stands in for a source whose event arrives from the Qt loop (a socket notifier, a D-Bus message).
void deliverLater(int ms, RunLoop::SourceKind kind, std::function<void()> event) {
  QTimer::singleShot(ms, Qt::PreciseTimer,
                     [kind, event = std::move(event)] { RunLoop::main().deliver(kind, event); });
}

constexpr double kSlack = 0.005;  // the steady clock and Qt's timer clock may differ this much

TEST(RunLoopTimer, DueDuringModalSessionFiresOnceAfterItCloses) {
  int oneShot = 0;
  std::vector<double> repeating;
  const auto created = Clock::now();
  auto once = Timer::scheduledTimer(0.05, false, [&] { ++oneShot; });
  auto every =
      Timer::scheduledTimer(0.2, true, [&] { repeating.push_back(secondsSince(created)); });
  double closedAt = 0;
  {
    ModalSession session;
    EXPECT_TRUE(RunLoop::main().isModal());
    // Qt keeps delivering timers in nested loops; the session must hold them.
    RunLoop::main().runDefaultMode(0.7);
    spinTopLevel(0.1);
    EXPECT_EQ(oneShot, 0);
    EXPECT_TRUE(repeating.empty());
    closedAt = secondsSince(created);
  }
  EXPECT_FALSE(RunLoop::main().isModal());
  ASSERT_TRUE(spinUntil([&] { return oneShot == 1 && repeating.size() >= 3; }));
  EXPECT_EQ(oneShot, 1);
  EXPECT_FALSE(once->isValid());
  // One late firing for all the missed ones, then the schedule of the creation time.
  EXPECT_GE(repeating[0], closedAt - kSlack);
  const double firstPointAfter = (std::floor(repeating[0] / 0.2) + 1) * 0.2;
  EXPECT_GE(repeating[1], firstPointAfter - kSlack);
  // A firing that came late keeps the schedule: the next one is due on the following point.
  const double pointOfSecond = std::round(repeating[1] / 0.2) * 0.2;
  EXPECT_GE(repeating[2], pointOfSecond + 0.2 - kSlack);
  every->invalidate();
}

TEST(RunLoopTimer, NoTimerFiresOnceTheApplicationIsEnding) {
  int fired = 0;
  {
    auto held = Timer::scheduledTimer(0.02, false, [&] { ++fired; });
    auto repeating = Timer::scheduledTimer(0.05, true, [&] { ++fired; });
    {
      ModalSession session;
      spinTopLevel(0.1);
      // The session ends in a quit: the panel is cancelled after the end began.
      RunLoop::main().beginTermination();
    }
    spinTopLevel(0.2);
    EXPECT_EQ(fired, 0) << "a firing held by the panel came after the end began";
    repeating->fire();
    EXPECT_EQ(fired, 0) << "a firing by hand came after the end began";
    RunLoop::main().endTermination();
  }

  // A callback that runs when the end begins finishes, its slices at their full length.
  double sliceLength = 0;
  auto running = Timer::scheduledTimer(0.01, false, [&] {
    RunLoop::main().beginTermination();
    const auto start = Clock::now();
    RunLoop::main().runDefaultMode(0.05);
    sliceLength = secondsSince(start);
  });
  auto later = Timer::scheduledTimer(0.02, false, [&] { ++fired; });
  ASSERT_TRUE(spinUntil([&] { return sliceLength > 0; }));
  spinTopLevel(0.1);
  EXPECT_GE(sliceLength, 0.05 - kSlack);
  EXPECT_EQ(fired, 0);
  RunLoop::main().endTermination();
}

TEST(RunLoopTimer, RepeatingTimerKeepsScheduleAndNeverReentersDuringNestedSlices) {
  const auto created = Clock::now();
  std::vector<double> starts;
  std::vector<double> ends;
  int depth = 0;
  int maxDepth = 0;
  std::unique_ptr<Timer> timer;
  timer = Timer::scheduledTimer(0.2, true, [&] {
    maxDepth = std::max(maxDepth, ++depth);
    starts.push_back(secondsSince(created));
    // The first firing is a long reading: its waits run the loop nested.
    if (starts.size() == 1)
      for (int i = 0; i < 5; ++i) RunLoop::main().runDefaultMode(0.1);
    ends.push_back(secondsSince(created));
    --depth;
    if (starts.size() == 4) timer->invalidate();
  });
  ASSERT_TRUE(spinUntil([&] { return starts.size() == 4; }));
  spinTopLevel(0.5);
  EXPECT_EQ(starts.size(), 4u);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GE(starts[0], 0.2 - kSlack);
  EXPECT_GE(ends[0], starts[0] + 0.5);
  // The points passed during the long firing give one late firing after it, not a burst.
  EXPECT_GE(starts[1], ends[0] - kSlack);
  const double nextPoint = (std::floor(starts[1] / 0.2) + 1) * 0.2;
  EXPECT_GE(starts[2], nextPoint - kSlack);
  // A firing delayed by a busy machine keeps the schedule too: the next is on the point after it.
  EXPECT_GE(starts[3], (std::floor((starts[2] + kSlack) / 0.2) + 1) * 0.2 - kSlack);
  // No firing outside the schedule: never more than one per interval after the late one.
  EXPECT_LE(starts.size() - 2, size_t((starts[3] - starts[1]) / 0.2 + 1));
}

TEST(RunLoopTimer, OneShotCancelInvalidateAndFire) {
  int fired = 0;
  auto cancelled = Timer::scheduledTimer(0.05, false, [&] { ++fired; });
  EXPECT_TRUE(cancelled->isValid());
  EXPECT_DOUBLE_EQ(cancelled->timeInterval(), 0.05);
  cancelled->invalidate();
  EXPECT_FALSE(cancelled->isValid());

  auto destroyed = Timer::scheduledTimer(0.05, false, [&] { fired += 100; });
  destroyed.reset();
  spinTopLevel(0.2);
  EXPECT_EQ(fired, 0);

  // fire() runs at once; a one-shot timer is then spent.
  auto once = Timer::scheduledTimer(10, false, [&] { ++fired; });
  once->fire();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(once->isValid());
  once->fire();
  EXPECT_EQ(fired, 1);

  // A repeating timer fired by hand keeps its schedule.
  int ticks = 0;
  const auto created = Clock::now();
  double firstScheduled = 0;
  auto every = Timer::scheduledTimer(0.3, true, [&] {
    if (++ticks == 2) firstScheduled = secondsSince(created);
  });
  every->fire();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(every->isValid());
  ASSERT_TRUE(spinUntil([&] { return ticks == 2; }));
  EXPECT_GE(firstScheduled, 0.3 - kSlack);
  every->invalidate();
  spinTopLevel(0.4);
  EXPECT_EQ(ticks, 2);
}

TEST(RunLoopTimer, CallbackMayStopAndDestroyItsOwnTimer) {
  int fired = 0;
  std::unique_ptr<Timer> timer;
  timer = Timer::scheduledTimer(0.02, true, [&] {
    ++fired;
    timer->invalidate();
    timer.reset();
  });
  ASSERT_TRUE(spinUntil([&] { return fired == 1; }));
  spinTopLevel(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer, nullptr);

  // A failed reading: the callback stops its timer, then shows an alert while still running.
  int alerts = 0;
  timer = Timer::scheduledTimer(0.02, true, [&] {
    timer.reset();
    ModalSession alert;
    ++alerts;
  });
  ASSERT_TRUE(spinUntil([&] { return alerts == 1; }));
  spinTopLevel(0.1);
  EXPECT_EQ(alerts, 1);
}

TEST(RunLoopTimer, IntervalLongerThanQtTimersCountArmsQuietly) {
  static QStringList warnings;
  warnings.clear();
  const auto previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
  auto monthly = Timer::scheduledTimer(30 * 86400.0, true, [] {});
  spinTopLevel(0.05);
  qInstallMessageHandler(previous);
  EXPECT_TRUE(monthly->isValid());
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(RunLoopSlice, LastsItsFullLengthWithTimersAndDeviceEventsInside) {
  int timerFired = 0;
  int deviceEvents = 0;
  auto timer = Timer::scheduledTimer(0.02, false, [&] { ++timerFired; });
  deliverLater(10, RunLoop::SourceKind::Device, [&] { ++deviceEvents; });
  const auto start = Clock::now();
  RunLoop::main().runDefaultMode(0.1);
  EXPECT_GE(secondsSince(start), 0.1);
  EXPECT_EQ(timerFired, 1);
  EXPECT_EQ(deviceEvents, 1);

  const auto quiet = Clock::now();
  RunLoop::main().runDefaultMode(0.1);
  EXPECT_GE(secondsSince(quiet), 0.1);

  for (double none : {0.0, -1.0, std::nan("")}) {
    const auto start = Clock::now();
    RunLoop::main().runDefaultMode(none);
    EXPECT_LT(secondsSince(start), 0.05) << none;
  }
}

TEST(RunLoopSources, HeldDuringModalSessionThenAllDeliveredInOrder) {
  std::vector<std::string> log;
  auto& loop = RunLoop::main();
  using Kind = RunLoop::SourceKind;
  {
    ModalSession session;
    for (const char* name : {"d1", "d2", "d3"})
      loop.deliver(Kind::Device, [&log, name] { log.push_back(name); });
    for (const char* name : {"c1", "c2"})
      loop.deliver(Kind::Command, [&log, name] { log.push_back(name); });
    deliverLater(5, Kind::Device, [&] { log.push_back("d4"); });
    loop.runDefaultMode(0.1);
    spinTopLevel(0.05);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loop.heldEventCount(), 6);
  }
  // Arrives after the session closed but before the held ones went out: it must not overtake them.
  loop.deliver(Kind::Device, [&] { log.push_back("d5"); });
  // Inside a slice the device events go out; the commands wait for the top level.
  loop.runDefaultMode(0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"d1", "d2", "d3", "d4", "d5"}));
  ASSERT_TRUE(spinUntil([&] { return log.size() == 7; }));
  EXPECT_EQ(log, (std::vector<std::string>{"d1", "d2", "d3", "d4", "d5", "c1", "c2"}));
  EXPECT_EQ(loop.heldEventCount(), 0);
}

TEST(RunLoopSources, CommandFollowsTheDeviceEventsHeldBeforeIt) {
  std::vector<std::string> log;
  using Kind = RunLoop::SourceKind;
  {
    ModalSession session;
    RunLoop::main().deliver(Kind::Device, [&] { log.push_back("removal"); });
  }
  // At the top level with no command waiting, yet the removal came first.
  RunLoop::main().deliver(Kind::Command, [&] { log.push_back("command"); });
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(spinUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log, (std::vector<std::string>{"removal", "command"}));
}

TEST(RunLoopSources, CommandWaitsForTheTopLevel) {
  std::vector<std::string> log;
  using Kind = RunLoop::SourceKind;
  bool inReading = false;
  // A reading: a timer callback whose waits are slices.
  auto reading = Timer::scheduledTimer(0.01, false, [&] {
    inReading = true;
    log.push_back("reading begins");
    deliverLater(20, Kind::Command,
                 [&] { log.push_back(inReading ? "command inside" : "command"); });
    deliverLater(30, Kind::Device, [&] { log.push_back(inReading ? "report" : "late report"); });
    for (int i = 0; i < 3; ++i) RunLoop::main().runDefaultMode(0.1);
    log.push_back("reading ends");
    inReading = false;
  });
  ASSERT_TRUE(spinUntil([&] { return log.size() == 4; }));
  EXPECT_EQ(log, (std::vector<std::string>{"reading begins", "report", "reading ends", "command"}));

  // One command at a time: a command that arrives while another runs a slice waits for it.
  log.clear();
  bool inCommand = false;
  RunLoop::main().deliver(Kind::Command, [&] {
    inCommand = true;
    log.push_back("first begins");
    deliverLater(10, Kind::Command, [&] { log.push_back(inCommand ? "second inside" : "second"); });
    RunLoop::main().runDefaultMode(0.1);
    log.push_back("first ends");
    inCommand = false;
  });
  ASSERT_TRUE(spinUntil([&] { return log.size() == 3; }));
  EXPECT_EQ(log, (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST(RunLoopSources, HeldCommandsAreCappedAndThoseWithoutARefusalKept) {
  using Kind = RunLoop::SourceKind;
  auto& loop = RunLoop::main();
  const int limit = RunLoop::kHeldCommandLimit;
  std::vector<int> ran;
  std::vector<int> refused;
  bool kept = false;
  {
    ModalSession session;
    for (int i = 0; i < limit + 3; ++i)
      loop.deliver(
          Kind::Command, [&ran, i] { ran.push_back(i); }, [&refused, i] { refused.push_back(i); });
    EXPECT_EQ(refused, (std::vector<int>{limit, limit + 1, limit + 2}));
    EXPECT_EQ(loop.heldCommandCount(), limit);
    // A command that nobody can be told "busy" (the quit on a signal) is never refused.
    loop.deliver(Kind::Command, [&] { kept = true; });
    EXPECT_EQ(loop.heldCommandCount(), limit + 1);
  }
  ASSERT_TRUE(spinUntil([&] { return kept; }));
  ASSERT_EQ(ran.size(), size_t(limit));
  for (int i = 0; i < limit; ++i) EXPECT_EQ(ran[size_t(i)], i);
  EXPECT_EQ(refused.size(), 3u);
}

TEST(RunLoopSources, CommandsHeldLongerThanTheirCallersWaitAreRefused) {
  using Kind = RunLoop::SourceKind;
  auto& loop = RunLoop::main();
  loop.setCommandLifetime(std::chrono::milliseconds(1000));
  std::vector<std::string> ran;
  std::vector<std::string> refused;
  auto command = [&](const char* name, bool refusable) {
    std::function<void()> refuse;
    if (refusable) refuse = [&refused, name] { refused.push_back(name); };
    loop.deliver(
        Kind::Command, [&ran, name] { ran.push_back(name); }, refuse);
  };
  {
    ModalSession session;
    command("stale", true);
    command("quit", false);
    spinTopLevel(1.5);
    command("fresh", true);
  }
  ASSERT_TRUE(spinUntil([&] { return ran.size() + refused.size() == 3; }));
  loop.setCommandLifetime(RunLoop::kDefaultCommandLifetime);
  EXPECT_EQ(ran, (std::vector<std::string>{"quit", "fresh"}));
  EXPECT_EQ(refused, (std::vector<std::string>{"stale"}));
}

// Last: the application has quit afterwards.
TEST(RunLoopSources, HeldEventsGoWhenTheApplicationQuits) {
  using Kind = RunLoop::SourceKind;
  auto& loop = RunLoop::main();
  bool ran = false;
  bool refused = false;
  ModalSession session;
  loop.deliver(Kind::Device, [&] { ran = true; });
  loop.deliver(
      Kind::Command, [&] { ran = true; }, [&] { refused = true; });
  loop.deliver(Kind::Command, [&] { ran = true; });
  EXPECT_EQ(loop.heldEventCount(), 3);
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_EQ(loop.heldEventCount(), 0);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(ran);
}

}  // namespace
