#include "platform/loop/Timer.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/loop/RunLoop.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// QTimer counts in int milliseconds (about 24 days); a longer wait is taken in steps, as due()
// re-arms a timer that wakes before its time.
constexpr double kLongestWaitMs = 86400000.0;

}  // namespace

std::unique_ptr<Timer> Timer::scheduledTimer(double intervalSeconds, bool repeats,
                                             std::function<void()> callback) {
  return std::unique_ptr<Timer>(new Timer(intervalSeconds, repeats, std::move(callback)));
}

Timer::Timer(double intervalSeconds, bool repeats, std::function<void()> callback)
    : m_interval(intervalSeconds > 0 ? intervalSeconds : 0.0),
      m_repeats(repeats),
      m_created(now()),
      m_nextDue(m_created + m_interval),
      m_callback(std::make_shared<const std::function<void()>>(std::move(callback))),
      m_alive(std::make_shared<bool>(true)),
      m_qtimer(new QTimer) {
  // A repeating timer of no interval would spin; it fires as often as the loop lets it, like a
  // tiny one.
  if (m_repeats && m_interval <= 0) m_interval = 0.0001;
  m_qtimer->setSingleShot(true);
  m_qtimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(m_qtimer, &QTimer::timeout, m_qtimer, [this] { due(); });
  QObject::connect(&RunLoop::main(), &RunLoop::modalEnded, m_qtimer, [this] {
    if (m_held && !RunLoop::main().isTerminating()) {
      m_held = false;
      m_qtimer->start(0);
    }
  });
  arm();
}

Timer::~Timer() {
  *m_alive = false;
  m_qtimer->disconnect();
  // A QTimer left to deleteLater still receives the loop's signals until it goes.
  QObject::disconnect(&RunLoop::main(), nullptr, m_qtimer, nullptr);
  m_qtimer->stop();
  // Qt is still inside this QTimer's timeout when the callback destroys its own timer.
  if (m_running)
    m_qtimer->deleteLater();
  else
    delete m_qtimer;
}

void Timer::invalidate() {
  m_valid = false;
  m_held = false;
  m_qtimer->stop();
}

void Timer::fire() {
  // Fired by hand as by the schedule: not once the application is ending.
  if (!m_valid || m_running || RunLoop::main().isTerminating()) return;
  runCallback();
}

void Timer::arm() {
  if (!m_valid) return;
  const double waitMs = std::min(std::ceil((m_nextDue - now()) * 1000.0), kLongestWaitMs);
  m_qtimer->start(waitMs > 0 ? int(waitMs) : 0);
}

void Timer::due() {
  if (!m_valid) return;
  // QTimer may come a little early by the steady clock; never fire before the due time.
  if (now() < m_nextDue) {
    arm();
    return;
  }
  if (RunLoop::main().isModal()) {
    m_held = true;
    return;
  }
  // Its callback would start work the ending application cannot finish (a reading whose answers
  // no longer arrive).
  if (RunLoop::main().isTerminating()) return;
  if (m_running) return;  // re-armed when the callback returns
  const double start = now();
  if (m_repeats) {
    // This firing stands for every schedule point up to now; the next is the first one after it.
    const double periods = std::floor((start - m_created) / m_interval) + 1;
    m_nextDue = m_created + periods * m_interval;
  }
  runCallback();
}

void Timer::runCallback() {
  const auto alive = m_alive;
  const auto callback = m_callback;
  const bool repeats = m_repeats;
  if (!repeats) invalidate();
  m_running = true;
  RunLoop::main().beginBusy();
  (*callback)();
  RunLoop::main().endBusy();
  if (!*alive) return;
  m_running = false;
  // A schedule point passed during the callback gives one late firing; arm() handles both cases.
  if (m_valid && repeats) arm();
}
