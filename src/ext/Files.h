#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

// File and path operations on texts naming files, and on file URLs. File text is Mac OS Roman.
namespace KTStrLib {

// Bytes read at a time by the windowed search.
inline constexpr quint64 kSearchWindow = 840000;

// Whether a file or folder exists at the path (a leading "~" is the home folder).
bool fileSystemItemExistsAtPath(const QString& path);

// Whether access(2) with the mode (4 read, 2 write, 1 execute, 0 existence) succeeds.
bool isPathAccessible(const QString& path, uint32_t mode);

// Appends the text to an existing regular file (never creates one, never writes to a device or a
// FIFO), emptying it first when truncate is set. A text with a character outside Mac OS Roman
// writes nothing. Answers whether it was written.
bool appendTextToFileSystemItem(const QString& path, const QString& text, bool truncate);

// The user's standard folder with the code (the fall-back when it has none), joined with the
// sub-path when one is given.
QString systemPathToDirectory(const QString& fallback, int code,
                              const std::optional<QString>& subFolder = std::nullopt);

// The file's length in bytes, 0 when it cannot be opened.
quint64 fileDataLength(const QString& path);

// The file's total size in bytes (a leading "~" is the home folder), 0 when unknown.
quint64 trueFileSize(const QString& path);

// Up to count bytes from the byte offset, as Mac OS Roman text.
QString readCharsFromFileSystemItem(const QString& path, quint64 count, quint64 position);

// The byte offset of the first occurrence of the string at or after the offset, or -1 (also for
// the empty string and one longer than the search window).
qint64 findStringInFileSystemItem(const QString& path, const QString& string, quint64 position,
                                  bool caseSensitive);

// The file's line ending: "\r\n" when it holds one, else "\r" when it holds one, else "\n".
QString lineEndingOfFileSystemItem(const QString& path);
QString lineEndingOfFileSystemItem(const QUrl& url);

// The last component of the URL's path without its extension.
QString URLFileName(const QUrl& url);

// The whole contents of the regular file at the path (a link is followed), or none when it is
// anything else (a device, a FIFO, a folder), holds more than maxSize bytes or cannot be read.
// Never blocks on what it finds there.
std::optional<QByteArray> contentsOfRegularFile(const QString& path, qint64 maxSize);

}  // namespace KTStrLib
