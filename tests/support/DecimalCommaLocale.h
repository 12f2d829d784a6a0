#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <clocale>
#include <string>

// The process's numbers (LC_NUMERIC) in de_DE.UTF-8, a locale with a decimal comma, while it
// lives. The locale is made for the test with localedef into a folder of its own (LOCPATH), so it
// does not depend on which locales the machine has generated.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : m_oldLocpath(qgetenv("LOCPATH")) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    m_saved = previous ? previous : "C";
    if (!QFile::exists(QStringLiteral("/usr/share/i18n/locales/de_DE"))) {
      m_error = QStringLiteral("no locale sources: install locales (scripts/bootstrap)");
      return;
    }
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), m_dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
        localedef.exitCode() != 0) {
      m_error = QStringLiteral("localedef failed: %1 %2")
                    .arg(localedef.errorString(), QString::fromLocal8Bit(localedef.readAll()));
      return;
    }
    qputenv("LOCPATH", QFile::encodeName(m_dir.path()));
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
      m_error = QStringLiteral("the C library does not take the locale made in LOCPATH");
    else if (std::string(std::localeconv()->decimal_point) != ",")
      m_error = QStringLiteral("the locale made has no decimal comma");
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_NUMERIC, m_saved.c_str());
    if (m_oldLocpath.isNull())
      qunsetenv("LOCPATH");
    else
      qputenv("LOCPATH", m_oldLocpath);
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // Empty once the locale is in use; else why it is not.
  QString error() const { return m_error; }

 private:
  QTemporaryDir m_dir;
  QByteArray m_oldLocpath;
  std::string m_saved;
  QString m_error;
};
