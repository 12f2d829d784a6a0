#include "platform/text/StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace StandardFolders {

QString userLibrary() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config.isEmpty() ? temporary() : config;
}

QString temporary() { return QDir::tempPath(); }

std::optional<QString> userFolder(int code) {
  QStandardPaths::StandardLocation location;
  switch (code) {
    case kLibrary:
    case kAllLibraries:  // the first of the user's libraries is the library folder
      return userLibrary();
    case kTrash: {
      // The home trash that freedesktop.org desktops share.
      const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
      if (data.isEmpty()) return std::nullopt;
      return data + QStringLiteral("/Trash");
    }
    case kApplications:
    case kAllApplications:
      location = QStandardPaths::ApplicationsLocation;
      break;
    case kDocuments:
      location = QStandardPaths::DocumentsLocation;
      break;
    case kDesktop:
      location = QStandardPaths::DesktopLocation;
      break;
    case kCaches:
      location = QStandardPaths::GenericCacheLocation;
      break;
    case kApplicationSupport:
      location = QStandardPaths::GenericDataLocation;
      break;
    case kDownloads:
      location = QStandardPaths::DownloadLocation;
      break;
    case kMovies:
      location = QStandardPaths::MoviesLocation;
      break;
    case kMusic:
      location = QStandardPaths::MusicLocation;
      break;
    case kPictures:
      location = QStandardPaths::PicturesLocation;
      break;
    case kPublic:
      location = QStandardPaths::PublicShareLocation;
      break;
    default:
      return std::nullopt;
  }
  const QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace StandardFolders
