#include "FuzzApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzApplication {

namespace {

// Warnings about refused input would drown the fuzzer's own output and slow it down; fatal
// messages (the targets' own checks among them) still end the run as a finding.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  fprintf(stderr, "%s\n", qPrintable(message));
  abort();
}

}  // namespace

void init(int* argc, char*** argv, Kind kind) {
  // A fuzzer must never read or write a real user's files.
  static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vorn-fuzz.XXXXXX"));
  const QByteArray root = QFile::encodeName(home.path());
  for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
    QDir(home.path()).mkpath(QString::fromLatin1(sub));
  }
  QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setenv("HOME", (root + "/home").constData(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TZ", "UTC", 0);
  setenv("LANG", "C.UTF-8", 0);
  if (qEnvironmentVariableIsEmpty("VORN_FUZZ_LOG")) qInstallMessageHandler(quiet);
  if (kind == Kind::Widgets) {
    new QApplication(*argc, *argv);
  } else {
    new QCoreApplication(*argc, *argv);
  }
}

}  // namespace FuzzApplication

// fontconfig keeps a block of its first font match unreachable for good; the leak checks after an
// input that draws text would report it every run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Without a table of the suppressed leaks after every check, which would bury the run's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
