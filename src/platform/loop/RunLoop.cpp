#include "platform/loop/RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/loop/Panels.h"

RunLoop::RunLoop() : m_panels(std::make_unique<Panels>()) {}

RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

Panels& RunLoop::panels() { return *m_panels; }

bool RunLoop::allows(SourceKind kind) const {
  if (isModal()) return false;
  return kind == SourceKind::Device || isTopLevel();
}

void RunLoop::deliver(SourceKind kind, std::function<void()> event, std::function<void()> refuse) {
  watchQuit();
  // An event that overtook those held before it would break their order; a command also waits
  // for the device events held before it, so it sees the device as they leave it.
  if (kind == SourceKind::Device && (!m_device.empty() || !allows(kind))) {
    m_device.push_back(std::move(event));
    scheduleDrain();
    return;
  }
  if (kind == SourceKind::Command && (!m_command.empty() || !allows(kind) || !m_device.empty())) {
    if (refuse && int(m_command.size()) >= kHeldCommandLimit) refuseStaleCommands();
    if (refuse && int(m_command.size()) >= kHeldCommandLimit) {
      refuse();
      return;
    }
    m_command.push_back({std::move(event), std::move(refuse), Clock::now()});
    scheduleDrain();
    return;
  }
  beginBusy();
  event();
  endBusy();
}

void RunLoop::watchQuit() {
  if (m_quitWatched || !QCoreApplication::instance()) return;
  m_quitWatched = true;
  // This loop outlives the application object; what it holds must not.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RunLoop::clearHeld);
}

void RunLoop::refuseStaleCommands() {
  const auto oldest = Clock::now() - m_commandLifetime;
  std::vector<std::function<void()>> refusals;
  for (auto it = m_command.begin(); it != m_command.end();) {
    if (it->refuse && it->heldSince < oldest) {
      refusals.push_back(std::move(it->refuse));
      it = m_command.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& refuse : refusals) refuse();
}

void RunLoop::beginTermination() {
  watchQuit();
  m_terminating = true;
}

void RunLoop::clearHeld() {
  // The loop has ended; a later run of it (a test's) starts afresh.
  m_terminating = false;
  // Taken out first: a refusal or a destructor may deliver again.
  auto device = std::move(m_device);
  auto commands = std::move(m_command);
  m_device.clear();
  m_command.clear();
  device.clear();
  for (HeldCommand& command : commands)
    if (command.refuse) command.refuse();
}

void RunLoop::runDefaultMode(double seconds) {
  using Clock = std::chrono::steady_clock;
  // NaN and negative lengths run no slice; the cap keeps the end inside the clock's range.
  seconds = seconds > 0 ? std::min(seconds, 1e9) : 0.0;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  beginBusy();
  // Held events that arrived before the slice belong to it too.
  if (!m_device.empty()) scheduleDrain();
  QEventLoop loop;
  QTimer stop;
  stop.setSingleShot(true);
  stop.setTimerType(Qt::PreciseTimer);
  QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The slice keeps its length whatever arrives meanwhile.
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    stop.start(int(std::clamp<long long>(left.count(), 1, 86400000)));
    // Clicks and keys wait for the top level, as CoreFoundation's default run-loop mode leaves them
    // queued: a command from the window must not start or stop reading in the middle of an
    // exchange. Once the application has quit, every nested loop returns at once (-1): the slice
    // would only spin through its length.
    if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
      beginTermination();
      break;
    }
  }
  endBusy();
}

void RunLoop::beginModal() {
  watchQuit();
  ++m_modalDepth;
}

void RunLoop::endModal() {
  if (--m_modalDepth > 0) return;
  scheduleDrain();
  emit modalEnded();
}

void RunLoop::beginBusy() { ++m_busyDepth; }

void RunLoop::endBusy() {
  if (--m_busyDepth == 0 && !m_command.empty()) scheduleDrain();
}

void RunLoop::scheduleDrain() {
  if (m_drainPosted) return;
  m_drainPosted = true;
  // Posted, so held events run from the loop itself and never inside the caller that released them.
  QMetaObject::invokeMethod(this, &RunLoop::drain, Qt::QueuedConnection);
}

void RunLoop::drain() {
  m_drainPosted = false;
  while (!m_device.empty() && allows(SourceKind::Device)) {
    auto event = std::move(m_device.front());
    m_device.pop_front();
    beginBusy();
    event();
    endBusy();
  }
  while (!m_command.empty() && allows(SourceKind::Command)) {
    HeldCommand command = std::move(m_command.front());
    m_command.pop_front();
    // Its caller has given up waiting: running it now would act on a request nobody awaits.
    if (command.refuse && Clock::now() - command.heldSince > m_commandLifetime) {
      command.refuse();
      continue;
    }
    beginBusy();
    command.event();
    endBusy();
  }
}
