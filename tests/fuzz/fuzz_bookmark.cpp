// Bookmark resolution, with the whole input as the bookmark data from the preferences file. A
// bookmark that resolves names an existing file by its absolute path.
#include <QDir>
#include <QFileInfo>

#include "FuzzProgram.h"
#include "ext/Bookmarks.h"
#include "platform/archive/Bookmark.h"

namespace {

void checkResolved(const QString& path, const char* how) {
  if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path)) {
    qFatal("%s resolved to \"%s\", which names no file", how, qPrintable(path));
  }
}

void runOne(FuzzInput& input) {
  const QByteArray bytes = input.whole();
  if (const auto path = Bookmark::resolve(bytes)) checkResolved(*path, "Bookmark::resolve");
  bool success = false;
  const QString path = KTStrLib::ssPathFromBookmark(bytes, success);
  if (success) checkResolved(path, "ssPathFromBookmark");
  const QString chosen = KTStrLib::ssPathFromBookmark(bytes, QString(), success);
  if (success) checkResolved(chosen, "ssPathFromBookmark with no path");
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
