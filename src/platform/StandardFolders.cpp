/*
 * Looks the folders up through Qt, falling back to the temporary one when no configuration
 * location is known.
 */
#include "StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace StandardFolders {

QString userLibrary() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config.isEmpty() ? temporary() : config;
}

QString temporary() { return QDir::tempPath(); }

}  // namespace StandardFolders
