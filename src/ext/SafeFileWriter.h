#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a path so that afterwards the path holds either all of them or what it held
// before: the bytes go to a new file beside the target, every write is checked and synced, and
// only then does that file take the target's place. Only a regular file (or a link to one) is
// replaced and only a missing one is made; anything else at the path (a FIFO, a device, a
// folder) is a failed write, found out without blocking on it.
class SafeFileWriter {
 public:
  // Answers whether all of `bytes` now stand at `path`. A replaced file keeps its permissions. A
  // failure is logged to "vorn.files" with its reason.
  static bool write(const QString& path, const QByteArray& bytes);
};
