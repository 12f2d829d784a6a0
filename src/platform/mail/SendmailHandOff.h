#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

// One message handed to sendmail without waiting for it: the child runs in a process group of its
// own and is fed the message from the event loop. Its failure, and its outlasting the time limit
// (the whole group is ended then), go to the "vorn.mail" log when they come. A hand-off still
// running when the application quits is ended with its group. It deletes itself once done.
class SendmailHandOff : public QObject {
  Q_OBJECT

 public:
  // Starts `program` with `arguments` and hands it `message`; returns at once.
  static void start(const QString& program, const QStringList& arguments, const QByteArray& message,
                    std::chrono::milliseconds timeLimit);

  ~SendmailHandOff() override;

 private:
  SendmailHandOff(const QString& program, std::chrono::milliseconds timeLimit);
  void endGroup();
  void timedOut();
  void finished(int exitCode, QProcess::ExitStatus status);
  void failedToStart();

  QString m_program;
  std::chrono::milliseconds m_timeLimit;
  QProcess m_process;
  QTimer m_limit;
  QByteArray m_errors;  // the start of what it wrote to its standard error
  bool m_timedOut = false;
  bool m_endedAtQuit = false;
};
