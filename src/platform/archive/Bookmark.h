#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Bookmarks of files. There is no sandbox here: bookmark data is a binary property list holding a
// dictionary with "version" (1) and "path" (the file's absolute path); keys a reader does not know
// are ignored.
class Bookmark {
 public:
  // Bookmark data of the file at the absolute path, or none (with *error set when given) when the
  // path is not absolute or no file is there.
  static std::optional<QByteArray> create(const QString& path, QString* error = nullptr);
  // The path that bookmark data names, when it has the form above, is clean (as create writes
  // it) and a file exists there.
  static std::optional<QString> resolve(const QByteArray& data);
  // Starting access to a resolved path always succeeds: nothing guards files here.
  static bool startAccessing(const QString& path);
};
