#include "platform/loop/TerminationSignals.h"

#include <QPointer>
#include <QSocketNotifier>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <csignal>

#include "platform/loop/Panels.h"
#include "platform/loop/RunLoop.h"

namespace {

sigset_t terminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void TerminationSignals::block() {
  const sigset_t set = terminationSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void()> quit, QObject* parent)
    : QObject(parent), m_quit(std::move(quit)) {
  const sigset_t set = terminationSignals();
  m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (m_fd < 0) {
    // Without the descriptor the default actions must stay, or the signals would be lost.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return;
  }
  m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::handle);
}

TerminationSignals::~TerminationSignals() {
  if (m_terminationBegun) RunLoop::main().endTermination();
  m_notifier.reset();
  if (m_fd >= 0) ::close(m_fd);
}

void TerminationSignals::handle() {
  signalfd_siginfo info;
  while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info)) {
  }
  // A timer held behind a panel would fire as the panel is cancelled and start a reading that the
  // quit then cuts off.
  m_terminationBegun = true;
  RunLoop::main().beginTermination();
  // After a quit every nested loop returns at once, so a reading caught in its wait would spin
  // through it without the sensor's answers and reset the sensor: the quit waits for the top
  // level of the loop, which it reaches once every alert and panel has been answered as cancelled
  // rather than left to wait for a person who is logging out.
  if (!m_quitPending) {
    m_quitPending = true;
    RunLoop::main().deliver(RunLoop::SourceKind::Command, [self = QPointer(this)] {
      Panels::main().stopCancelling();
      if (!self) return;
      self->m_quitPending = false;
      self->m_quit();
    });
  }
  Panels::main().cancelAll();
}
