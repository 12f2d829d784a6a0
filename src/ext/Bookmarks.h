#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Bookmarks that keep a user-chosen file reachable across launches. Bookmark data is opaque to
// callers; a null QByteArray stands for none.
namespace KTStrLib {

// Bookmark data of a file URL, or none when it cannot be made (logged as "err: <why>: ").
QByteArray bookmarkFromSSURL(const QUrl& url);

// The file URL that bookmark data resolves to, or none.
std::optional<QUrl> ssURLFromBookmark(const QByteArray& bookmark);

// A path the process may use, resolved from bookmark data; empty when there is none.
QString ssPathFromBookmark(const QByteArray& bookmark);

// As above; success tells whether the path may be used.
QString ssPathFromBookmark(const QByteArray& bookmark, bool& success);

// path itself when it is readable and exists, else the path resolved from the bookmark data;
// empty when neither may be used. success tells whether the answer may be used.
QString ssPathFromBookmark(const QByteArray& bookmark, const QString& path, bool& success);

}  // namespace KTStrLib
