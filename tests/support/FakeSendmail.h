#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A fixture script from tests/data/mail installed as `sendmail` first on PATH for the test's life.
// The recording fixture keeps its arguments in "argv" and the mail it read in "stdin".
class FakeSendmail {
 public:
  explicit FakeSendmail(const QString& fixture) : m_oldPath(qgetenv("PATH")) {
    const QString target = m_dir.filePath(QStringLiteral("sendmail"));
    QFile::copy(QStringLiteral(VORN_TEST_DATA "/mail/") + fixture, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_oldPath);
  }
  ~FakeSendmail() { qputenv("PATH", m_oldPath); }

  bool ran() const { return QFile::exists(m_dir.filePath(QStringLiteral("argv"))); }
  QStringList argv() const {
    QStringList args = QString::fromUtf8(read(QStringLiteral("argv"))).split(QChar(u'\0'));
    args.removeLast();
    return args;
  }
  QByteArray input() const { return read(QStringLiteral("stdin")); }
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

 private:
  QTemporaryDir m_dir;
  QByteArray m_oldPath;
};
