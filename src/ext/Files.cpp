#include "ext/Files.h"

#include "platform/text/MacRoman.h"
#include "platform/text/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>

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

}  // namespace

bool fileSystemItemExistsAtPath(const QString& path) {
  return QFileInfo::exists(expandTilde(path));
}

bool isPathAccessible(const QString& path, uint32_t mode) {
  return ::access(path.toUtf8().constData(), static_cast<int>(mode)) == 0;
}

bool appendTextToFileSystemItem(const QString& path, const QString& text, bool truncate) {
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
  // Windows overlap by twice the string; from half a window on that would stop the search or send
  // it back, so such a string moves on by the least overlap that still sees every occurrence.
  const quint64 step =
      2 * length < kSearchWindow ? kSearchWindow - 2 * length : kSearchWindow - length + 1;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const quint64 fileLength = static_cast<quint64>(file.size());
  if (fileLength < length) return -1;
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (quint64 p = position; p <= fileLength - length; p += step) {
    const QString window = readChars(file, kSearchWindow, p);
    const qsizetype i = window.indexOf(string, 0, cs);
    if (i >= 0) return static_cast<qint64>(p + static_cast<quint64>(i));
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

}  // namespace KTStrLib
