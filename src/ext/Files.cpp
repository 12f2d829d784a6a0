#include "ext/Files.h"

#include "platform/text/MacRoman.h"
#include "platform/text/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <string_view>
#include <vector>

namespace KTStrLib {
namespace {

QString expandTilde(const QString& path) {
  if (path == QLatin1String("~")) return QDir::homePath();
  if (path.startsWith(QLatin1String("~/"))) return QDir::homePath() + path.mid(1);
  return path;
}

QString readChars(QFile& file, quint64 count, quint64 position) {
  const quint64 size = static_cast<quint64>(file.size());
  if (position >= size || count == 0) return QString();
  // Never ask for more than the file holds, so a huge count does not allocate a huge buffer.
  const quint64 wanted = std::min(count, size - position);
  if (!file.seek(static_cast<qint64>(position))) return QString();
  return MacRoman::decode(file.read(static_cast<qint64>(wanted)));
}

// Knuth-Morris-Pratt, fed the text piece by piece: linear in the text and the pattern whatever
// they hold, with no piece read twice. Qt's matchers skip at most 255 units at a time and
// libstdc++'s Boyer-Moore prepares a pattern of repeats in quadratic time, and windows that
// overlap by the pattern's length are read again and again for a long pattern.
class LinearMatcher {
 public:
  explicit LinearMatcher(std::u16string_view pattern)
      : m_pattern(pattern), m_border(pattern.size(), 0) {
    for (size_t i = 1, k = 0; i < m_pattern.size(); ++i) {
      while (k > 0 && m_pattern[i] != m_pattern[k]) k = m_border[k - 1];
      if (m_pattern[i] == m_pattern[k]) ++k;
      m_border[i] = k;
    }
  }

  // Reads the next piece of the text; the index in it just past the first whole occurrence of
  // the pattern, or -1. An occurrence may begin in an earlier piece.
  qsizetype feed(std::u16string_view piece) {
    if (m_pattern.empty()) return -1;
    for (size_t i = 0; i < piece.size(); ++i) {
      while (m_matched > 0 && piece[i] != m_pattern[m_matched]) m_matched = m_border[m_matched - 1];
      if (piece[i] == m_pattern[m_matched]) ++m_matched;
      if (m_matched == m_pattern.size()) return qsizetype(i + 1);
    }
    return -1;
  }

 private:
  std::u16string_view m_pattern;
  std::vector<size_t> m_border;  // length of the longest proper border of each prefix
  size_t m_matched = 0;          // units of the pattern that the text read so far ends with
};

std::u16string_view unitsOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

}  // namespace

bool fileSystemItemExistsAtPath(const QString& path) {
  return QFileInfo::exists(expandTilde(path));
}

bool isPathAccessible(const QString& path, uint32_t mode) {
  return ::access(path.toUtf8().constData(), static_cast<int>(mode)) == 0;
}

bool appendTextToFileSystemItem(const QString& path, const QString& text, bool truncate) {
  // A device has no end to append at (Qt would log its seek warning) and a FIFO blocks the
  // opening until a reader comes: only regular files are written.
  if (!QFileInfo(path).isFile()) return false;
  QFile file(path);
  // Unbuffered, so that a failed write can be taken back without Qt retrying its buffer first.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly |
                 QIODevice::Unbuffered)) {
    return false;
  }
  if (truncate && !file.resize(0)) return false;
  const std::optional<QByteArray> bytes = MacRoman::encode(text);
  if (!bytes) return false;
  const qint64 before = file.size();
  const bool written = file.write(*bytes) == bytes->size() && file.flush();
  // A part of a line (a full disk) would run into the next line: take it back.
  if (!written) file.resize(before);
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

QString systemPathToDirectory(const QString& fallback, int code,
                              const std::optional<QString>& subFolder) {
  const QString base = StandardFolders::userFolder(code).value_or(fallback);
  if (!subFolder || subFolder->isEmpty()) return base;
  QString head = base;
  while (head.size() > 1 && head.endsWith(QLatin1Char('/'))) head.chop(1);
  QString tail = *subFolder;
  while (tail.startsWith(QLatin1Char('/'))) tail.remove(0, 1);
  if (head.isEmpty()) return tail;
  if (head.endsWith(QLatin1Char('/'))) return head + tail;
  return head + QLatin1Char('/') + tail;
}

quint64 fileDataLength(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return static_cast<quint64>(file.size());
}

quint64 trueFileSize(const QString& path) {
  const QFileInfo info(expandTilde(path));
  return info.isFile() ? static_cast<quint64>(info.size()) : 0;
}

QString readCharsFromFileSystemItem(const QString& path, quint64 count, quint64 position) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return readChars(file, count, position);
}

qint64 findStringInFileSystemItem(const QString& path, const QString& string, quint64 position,
                                  bool caseSensitive) {
  const quint64 length = static_cast<quint64>(string.size());
  // No window can hold a longer string.
  if (length == 0 || length > kSearchWindow) return -1;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const quint64 fileLength = static_cast<quint64>(file.size());
  if (fileLength < length || position > fileLength - length) return -1;
  // Case is folded code unit by code unit, so positions stay those of the file.
  auto fold = [caseSensitive](QString text) {
    if (!caseSensitive)
      for (QChar& c : text) c = QChar(QChar::toCaseFolded(c.unicode()));
    return text;
  };
  const QString needle = fold(string);
  LinearMatcher matcher(unitsOf(needle));
  // The file is read one window at a time; the matcher carries an occurrence that crosses from
  // one window into the next, so the windows need not overlap.
  for (quint64 p = position; p < fileLength; p += kSearchWindow) {
    const QString window = fold(readChars(file, kSearchWindow, p));
    const qsizetype end = matcher.feed(unitsOf(window));
    if (end >= 0) return static_cast<qint64>(p + static_cast<quint64>(end) - length);
    if (static_cast<quint64>(window.size()) < kSearchWindow) break;
  }
  return -1;
}

QString lineEndingOfFileSystemItem(const QString& path) {
  if (findStringInFileSystemItem(path, QStringLiteral("\r\n"), 0, true) >= 0)
    return QStringLiteral("\r\n");
  if (findStringInFileSystemItem(path, QStringLiteral("\r"), 0, true) >= 0)
    return QStringLiteral("\r");
  return QStringLiteral("\n");
}

QString lineEndingOfFileSystemItem(const QUrl& url) {
  return lineEndingOfFileSystemItem(url.path(QUrl::FullyDecoded));
}

QString URLFileName(const QUrl& url) {
  QString path = url.path(QUrl::FullyDecoded);
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  return name;
}

std::optional<QByteArray> contentsOfRegularFile(const QString& path, qint64 maxSize) {
  const QByteArray name = QFile::encodeName(path);
  // Looked at before it is opened, since opening a device or a FIFO can block or act on it.
  struct stat info {};
  if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxSize)
    return std::nullopt;
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The path may have been replaced between the two looks. What the file holds at this look is
  // what is read, into one buffer of that size: lines appended meanwhile are left for the next
  // read, so a file that grows fast neither keeps the caller reading nor makes the buffer grow.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxSize;
  // Sized at construction: resize() would round the allocation up to a power of two.
  QByteArray contents(ok ? qsizetype(info.st_size) : 0, Qt::Uninitialized);
  qsizetype filled = 0;
  while (ok && filled < contents.size()) {
    const ssize_t n = ::read(fd, contents.data() + filled, std::size_t(contents.size() - filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // A file that shrank meanwhile gives what could be read.
    if (n <= 0) break;
    filled += qsizetype(n);
  }
  contents.truncate(filled);
  ::close(fd);
  if (!ok) return std::nullopt;
  return contents;
}

}  // namespace KTStrLib
