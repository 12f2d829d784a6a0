#include "platform/text/Resources.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Qt keeps resources of its own beside ours under ":/".
bool isOurs(const QString& path) { return !path.startsWith(":/qt-project.org/"); }

QStringList filesIn(const QString& folder, QDirIterator::IteratorFlags flags) {
  QStringList paths;
  QDirIterator it(folder, QDir::Files, flags);
  while (it.hasNext()) {
    const QString path = it.next();
    if (isOurs(path)) paths << path;
  }
  paths.sort();
  return paths;
}

QString folderPath(const QString& subfolder) {
  QString folder = subfolder;
  while (folder.startsWith('/')) folder.remove(0, 1);
  return ":/" + folder;
}

}  // namespace

namespace Resources {

QStringList pathsForResourcesOfType(const QString& type, const QString& subfolder) {
  QStringList paths = filesIn(folderPath(subfolder), QDirIterator::NoIteratorFlags);
  if (!type.isEmpty()) {
    const QString suffix = "." + type;
    paths.removeIf([&](const QString& path) { return !path.endsWith(suffix); });
  }
  return paths;
}

QString pathForResource(const QString& name, const QString& type) {
  if (name.isEmpty() || name.contains('/')) return {};
  const QString file = type.isEmpty() ? name : name + "." + type;
  const QString top = ":/" + file;
  if (QFileInfo(top).isFile()) return top;
  for (const QString& path : filesIn(":/", QDirIterator::Subdirectories)) {
    if (path.endsWith("/" + file)) return path;
  }
  return {};
}

QImage imageNamed(const QString& name) {
  const QString path = pathForResource(name, QStringLiteral("png"));
  return path.isEmpty() ? QImage() : QImage(path);
}

}  // namespace Resources
