/*
 * Turns the path of an existing file into a small binary property list and back. The file is
 * looked for in both directions, so a bookmark whose file has gone resolves to none. libplist's
 * objects and buffers are freed here by hand; callers receive only Qt values.
 */
#include "platform/archive/Bookmark.h"

#include "platform/archive/KeyedUnarchiver.h"

#include <QDir>
#include <QFileInfo>

#include <plist/plist.h>

#include <cstdlib>

std::optional<QByteArray> Bookmark::create(const QString& path, QString* error) {
  auto refuse = [error](const QString& why) -> std::optional<QByteArray> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (path.isEmpty() || !QDir::isAbsolutePath(path))
    return refuse(QStringLiteral("\"%1\" is not an absolute path").arg(path));
  if (!QFileInfo::exists(path)) return refuse(QStringLiteral("no file at \"%1\"").arg(path));

  plist_t dict = plist_new_dict();
  // The dictionary takes over the items set in it, so freeing it frees them too.
  plist_dict_set_item(dict, "version", plist_new_uint(1));
  // Cleaning here is what lets resolve insist on a clean path: "/a//b/../c" is stored as "/a/c".
  plist_dict_set_item(dict, "path", plist_new_string(QDir::cleanPath(path).toUtf8().constData()));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(dict, &bytes, &length);
  plist_free(dict);
  if (!bytes) return refuse(QStringLiteral("could not encode the bookmark"));
  // Copies the bytes, so libplist's buffer can be released right after.
  QByteArray data(bytes, length);
  plist_to_bin_free(bytes);
  return data;
}

std::optional<QString> Bookmark::resolve(const QByteArray& data) {
  // The data comes from the preferences file, so it is checked before libplist parses it.
  if (!KeyedUnarchiver::plistWithinBounds(data)) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &root);
  if (!root) return std::nullopt;
  std::optional<QString> path;
  plist_t version = PLIST_IS_DICT(root) ? plist_dict_get_item(root, "version") : nullptr;
  plist_t text = PLIST_IS_DICT(root) ? plist_dict_get_item(root, "path") : nullptr;
  // Stays 0, and so fails the version test, when "version" is missing or not an integer.
  uint64_t number = 0;
  if (PLIST_IS_UINT(version)) plist_get_uint_val(version, &number);
  if (number == 1 && PLIST_IS_STRING(text)) {
    uint64_t length = 0;
    // The characters belong to `root`; they are copied into a QString before it is freed.
    const char* chars = plist_get_string_ptr(text, &length);
    const QString candidate = QString::fromUtf8(chars, static_cast<qsizetype>(length));
    // Bookmarks are made of clean paths; another form ("//", "/a/../b") may not survive being
    // turned into a URL ("//" gives a host and an empty path).
    if (QDir::isAbsolutePath(candidate) && candidate == QDir::cleanPath(candidate) &&
        QFileInfo::exists(candidate))
      path = candidate;
  }
  plist_free(root);
  return path;
}

bool Bookmark::startAccessing(const QString&) { return true; }
