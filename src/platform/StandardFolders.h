#pragma once

#include <QString>

// The desktop's standard folders on an XDG desktop.
namespace StandardFolders {

// The user's library folder: the XDG config home, the temporary folder when that is unknown.
QString userLibrary();

// The temporary folder.
QString temporary();

}  // namespace StandardFolders
