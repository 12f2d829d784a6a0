/*
 * Turns file URLs into bookmark data and such data back into usable paths. Resolving goes from
 * data to URL to path; direct checks on the path come first, and access is requested through
 * Bookmark when they fail.
 */
#include "ext/Bookmarks.h"

#include "ext/Files.h"
#include "platform/archive/Bookmark.h"

#include <QDebug>

namespace KTStrLib {

namespace {

constexpr uint32_t kReadable = 4;

bool readable(const QString& path) { return isPathAccessible(path, kReadable); }

}  // namespace

QByteArray bookmarkFromSSURL(const QUrl& url) {
  QString error;
  // Stays empty for a URL that is not a local file, so both kinds of failure reach the one log
  // line below.
  std::optional<QByteArray> data;
  if (url.isLocalFile())
    data = Bookmark::create(url.toLocalFile(), &error);
  else
    error = QStringLiteral("\"%1\" is not a file URL").arg(url.toString());
  if (!data) {
    qWarning().noquote() << QStringLiteral("err: %1: ").arg(error);
    return {};
  }
  return *data;
}

std::optional<QUrl> ssURLFromBookmark(const QByteArray& bookmark) {
  const std::optional<QString> path = Bookmark::resolve(bookmark);
  if (!path) return std::nullopt;
  const QUrl url = QUrl::fromLocalFile(*path);
  // A URL that names another file than the bookmark would be a false success.
  if (url.toLocalFile() != *path) return std::nullopt;
  return url;
}

QString ssPathFromBookmark(const QByteArray& bookmark) {
  bool success = false;
  return ssPathFromBookmark(bookmark, success);
}

QString ssPathFromBookmark(const QByteArray& bookmark, bool& success) {
  success = false;
  // Only null means none; empty but non-null data still goes on to be resolved.
  if (bookmark.isNull()) return {};
  const std::optional<QUrl> url = ssURLFromBookmark(bookmark);
  if (!url) return {};
  const QString path = url->toLocalFile();
  // The order matters: access is started only for a path that is not readable already.
  success = readable(path) || Bookmark::startAccessing(path);
  return success ? path : QString();
}

QString ssPathFromBookmark(const QByteArray& bookmark, const QString& path, bool& success) {
  success = false;
  if (readable(path) && fileSystemItemExistsAtPath(path)) {
    success = true;
    return path;
  }
  if (bookmark.isNull()) return {};
  const std::optional<QUrl> url = ssURLFromBookmark(bookmark);
  if (!url) return {};
  const QString resolved = url->toLocalFile();
  if (readable(resolved) && fileSystemItemExistsAtPath(resolved)) {
    success = true;
    return resolved;
  }
  // Also reached when the resolved path is readable but names nothing; starting access alone then
  // decides.
  success = Bookmark::startAccessing(resolved);
  return success ? resolved : QString();
}

}  // namespace KTStrLib
