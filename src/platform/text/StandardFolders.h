#pragma once

#include <QString>

#include <optional>

// The desktop's standard folders on an XDG desktop.
namespace StandardFolders {

// Codes of the standard folders that have an XDG counterpart.
enum Code : int {
  kApplications = 1,
  kLibrary = 5,
  kDocuments = 9,
  kDesktop = 12,
  kCaches = 13,
  kApplicationSupport = 14,
  kDownloads = 15,
  kMovies = 17,
  kMusic = 18,
  kPictures = 19,
  kPublic = 21,
  kAllApplications = 100,
  kAllLibraries = 101,
  kTrash = 102,
};

// The user's library folder: the XDG config home, the temporary folder when that is unknown.
QString userLibrary();

// The temporary folder.
QString temporary();

// The user's folder with the given code; none for a code without an XDG counterpart.
std::optional<QString> userFolder(int code);

}  // namespace StandardFolders
