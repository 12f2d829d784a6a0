#include "ext/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "ext/Files.h"

namespace {

// The file the bytes finally replace (a link's target, so the link stays) and the permissions the
// new file takes; none when the path may not be written.
struct Target {
  QString path;
  std::optional<mode_t> mode;  // none for a new file: 0666 less the umask
};

std::optional<Target> targetOf(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat link {};
  if (::lstat(name.constData(), &link) != 0) {
    if (errno != ENOENT) return std::nullopt;
    return Target{path, std::nullopt};
  }
  struct stat info {};
  const int fd = KTStrLib::openRegularFile(path, info);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  // As writing in place would be refused, so is replacing a file that may not be written.
  if (::access(name.constData(), W_OK) != 0) return std::nullopt;
  const QString resolved = S_ISLNK(link.st_mode) ? QFileInfo(path).canonicalFilePath() : path;
  if (resolved.isEmpty()) return std::nullopt;
  return Target{resolved, mode_t(info.st_mode & 07777)};
}

// A new file beside the target, opened for writing; its path in `tempPath`.
int createBeside(const QString& target, QString& tempPath) {
  const QFileInfo info(target);
  const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = stem + QString::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(QFile::encodeName(tempPath).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= n;
  }
  return true;
}

}  // namespace

bool SafeFileWriter::write(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  const std::optional<Target> target = targetOf(path);
  if (!target) return false;
  QString tempPath;
  const int fd = createBeside(target->path, tempPath);
  if (fd < 0) return false;
  // A full disk may only show at the sync or the close, so both are checked too.
  bool ok = (!target->mode || ::fchmod(fd, *target->mode) == 0) && writeAll(fd, bytes) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  const QByteArray temp = QFile::encodeName(tempPath);
  if (ok) ok = ::rename(temp.constData(), QFile::encodeName(target->path).constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok;
}
