#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/types.h>

// A fixture script from tests/data/mail installed as `sendmail` first on PATH for the test's life.
// The recording fixture keeps its arguments in "argv" and the mail it read in "stdin". Sendmail
// runs while the event loop does, so the readers wait for what they read.
class FakeSendmail {
 public:
  explicit FakeSendmail(const QString& fixture) : m_oldPath(qgetenv("PATH")) {
    const QString target = program();
    QFile::copy(QStringLiteral(VORN_TEST_DATA "/mail/") + fixture, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_oldPath);
  }
  ~FakeSendmail() { qputenv("PATH", m_oldPath); }

  // The script's own path, for a runner that is given it as its fallback.
  QString program() const { return m_dir.filePath(QStringLiteral("sendmail")); }

  // Whether it has run so far (nothing is waited for).
  bool ran() const { return QFile::exists(m_dir.filePath(QStringLiteral("argv"))); }
  QStringList argv() const {
    waitForFile(QStringLiteral("stdin"));
    QStringList args = QString::fromUtf8(read(QStringLiteral("argv"))).split(QChar(u'\0'));
    args.removeLast();
    return args;
  }
  QByteArray input() const {
    waitForFile(QStringLiteral("stdin"));
    return read(QStringLiteral("stdin"));
  }
  QByteArray header(const QByteArray& name) const {
    const QByteArray mail = input();
    for (const QByteArray& line : mail.left(mail.indexOf("\n\n")).split('\n'))
      if (line.startsWith(name + ": ")) return line.mid(name.size() + 2);
    return {};
  }
  QString body() const {
    const QByteArray mail = input();
    return QString::fromUtf8(mail.mid(mail.indexOf("\n\n") + 2));
  }
  QByteArray read(const QString& name) const {
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Runs the event loop until the file beside the script exists; false after `ms`.
  bool waitForFile(const QString& name, int ms = 10000) const {
    return QTest::qWaitFor([&] { return QFile::exists(m_dir.filePath(name)); }, ms);
  }
  // The process ID that the script left in `name` (the hanging fixtures leave "pid"); 0 if none.
  pid_t pid(const QString& name = QStringLiteral("pid")) const {
    if (!waitForFile(name)) return 0;
    // Written by echo: complete once its line has ended.
    QByteArray text;
    if (!QTest::qWaitFor([&] { return (text = read(name)).endsWith('\n'); }, 5000)) return 0;
    return pid_t(text.trimmed().toInt());
  }
  // The process has ended: it is gone or a zombie that nobody here waits for.
  static bool gone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
  }

 private:
  QTemporaryDir m_dir;
  QByteArray m_oldPath;
};
