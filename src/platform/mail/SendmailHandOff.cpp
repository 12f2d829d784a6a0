#include "platform/mail/SendmailHandOff.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <unistd.h>
#include <csignal>

Q_DECLARE_LOGGING_CATEGORY(lcMail)

namespace {

// Enough of sendmail's complaint for the log.
constexpr qsizetype kKeptErrorBytes = 4096;

}  // namespace

void SendmailHandOff::start(const QString& program, const QStringList& arguments,
                            const QByteArray& message, std::chrono::milliseconds timeLimit) {
  auto* handOff = new SendmailHandOff(program, timeLimit);
  handOff->m_process.start(program, arguments);
  if (handOff->m_process.state() == QProcess::NotRunning) return;  // failedToStart() has run
  // Written from the event loop as the pipe takes it; closed once all has gone.
  handOff->m_process.write(message);
  handOff->m_process.closeWriteChannel();
  handOff->m_limit.start(timeLimit);
}

SendmailHandOff::SendmailHandOff(const QString& program, std::chrono::milliseconds timeLimit)
    : QObject(QCoreApplication::instance()), m_program(program), m_timeLimit(timeLimit) {
  m_process.setStandardOutputFile(QProcess::nullDevice());
  m_process.setChildProcessModifier([] {
    // A group of its own, so that a child it leaves running can be ended with it.
    ::setsid();
    // The application blocks the termination signals for its own use; sendmail must not inherit
    // that.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  });
  connect(&m_process, &QProcess::readyReadStandardError, this, [this] {
    const QByteArray more = m_process.readAllStandardError();
    m_errors += more.left(kKeptErrorBytes - m_errors.size());
  });
  connect(&m_process, &QProcess::finished, this, &SendmailHandOff::finished);
  connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) failedToStart();
  });
  m_limit.setSingleShot(true);
  connect(&m_limit, &QTimer::timeout, this, &SendmailHandOff::timedOut);
  if (auto* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      if (m_process.state() == QProcess::NotRunning) return;
      m_endedAtQuit = true;
      endGroup();
      m_process.waitForFinished(1000);
    });
}

SendmailHandOff::~SendmailHandOff() {
  endGroup();
  // Reaps the child, so that none is left behind as a zombie.
  if (m_process.state() != QProcess::NotRunning) m_process.waitForFinished(1000);
}

void SendmailHandOff::endGroup() {
  // Only while the child has not been reaped does its ID still name its group.
  if (m_process.state() == QProcess::NotRunning) return;
  const qint64 pid = m_process.processId();
  if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
}

void SendmailHandOff::timedOut() {
  if (m_process.state() == QProcess::NotRunning) return;
  m_timedOut = true;
  endGroup();
}

void SendmailHandOff::failedToStart() {
  qCDebug(lcMail).noquote()
      << "alarm mail not sent:"
      << QStringLiteral("%1 did not start: %2").arg(m_program, m_process.errorString());
  deleteLater();
}

void SendmailHandOff::finished(int exitCode, QProcess::ExitStatus status) {
  m_limit.stop();
  m_errors += m_process.readAllStandardError().left(kKeptErrorBytes - m_errors.size());
  const QString errors = QString::fromLocal8Bit(m_errors).trimmed();
  if (m_endedAtQuit) {
    qCDebug(lcMail).noquote()
        << "alarm mail not sent:"
        << QStringLiteral("%1 was still running at quit and was ended.").arg(m_program);
  } else if (m_timedOut) {
    qCDebug(lcMail).noquote() << "alarm mail not sent:"
                              << QStringLiteral("%1 did not finish within %2 ms and was ended.")
                                     .arg(m_program)
                                     .arg(m_timeLimit.count());
  } else if (status != QProcess::NormalExit) {
    qCDebug(lcMail).noquote() << "alarm mail not sent:"
                              << QStringLiteral("%1 crashed. %2").arg(m_program, errors);
  } else if (exitCode != 0) {
    qCDebug(lcMail).noquote()
        << "alarm mail not sent:"
        << QStringLiteral("%1 exited with status %2. %3").arg(m_program).arg(exitCode).arg(errors);
  }
  deleteLater();
}
