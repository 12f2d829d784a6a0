#include "ext/SafeFileWriter.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>

// The user is told nothing of a failed write; the log keeps why.
Q_LOGGING_CATEGORY(lcFiles, "vorn.files")

namespace {

bool failed(const QString& path, const QString& reason) {
  qCWarning(lcFiles).noquote() << QStringLiteral("cannot write %1: %2").arg(path, reason);
  return false;
}

// The system call `what` failed; errno is still as it left it.
bool failedCall(const QString& path, const char* what) {
  const int error = errno;
  return failed(path, QStringLiteral("%1 failed: %2 (errno %3)")
                          .arg(QLatin1String(what), qt_error_string(error))
                          .arg(error));
}

}  // namespace

bool SafeFileWriter::write(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return failed(path, QStringLiteral("no path given"));
  // QSaveFile would put a new file in the place of a FIFO, a device or a dangling link's target;
  // looking at the path does not block on what is there, opening it could.
  const QFileInfo info(path);
  if ((info.exists() || info.isSymLink()) && !info.isFile())
    return failed(path, QStringLiteral("not a regular file"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failedCall(path, "open");
  // Returning uncommitted removes the new file. A full disk may only show at the sync, which
  // commit() does not check.
  if (file.write(bytes) != bytes.size()) return failedCall(path, "write");
  if (::fsync(file.handle()) != 0) return failedCall(path, "sync");
  if (!file.commit()) return failed(path, QStringLiteral("commit failed: ") + file.errorString());
  return true;
}
