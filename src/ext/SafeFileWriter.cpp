#include "ext/SafeFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

bool SafeFileWriter::write(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  // QSaveFile would put a new file in the place of a FIFO, a device or a dangling link's target;
  // looking at the path does not block on what is there, opening it could.
  const QFileInfo info(path);
  if ((info.exists() || info.isSymLink()) && !info.isFile()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  // A full disk may only show at the sync, which commit() does not check.
  if (file.write(bytes) != bytes.size() || ::fsync(file.handle()) != 0) file.cancelWriting();
  return file.commit();
}
