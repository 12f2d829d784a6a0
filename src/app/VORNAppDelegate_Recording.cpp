#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Bookmarks.h"
#include "ext/Files.h"
#include "platform/loop/Panels.h"
#include "platform/text/Localization.h"
#include "platform/text/MacRoman.h"

bool VORNAppDelegate::writeFileHeader() {
  const QString path = prefs->file_path();
  const QFileInfo target(path);
  // Only a regular file can take a recording: the atomic replacement would put a file in place of
  // a device or a pipe.
  const bool regular = !target.exists() || QFileInfo(target.canonicalFilePath()).isFile();
  const std::optional<QByteArray> bytes = MacRoman::encode(localVorn->vornHeaderString(*prefs));
  bool written = false;
  if (regular && bytes) {
    // Unbuffered, so a short write (a full disk) shows here; buffered, Qt 6.4 commits a cut-off
    // file as a success. Without the commit nothing replaces the target.
    QSaveFile file(path);
    written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
              file.write(*bytes) == bytes->size() && file.commit();
  }
  localVorn->setWriteFailed(!written);
  return written;
}

bool VORNAppDelegate::writeDataToFile() {
  const bool written = KTStrLib::appendTextToFileSystemItem(
      prefs->file_path(), localVorn->vornDataString(*prefs), false);
  localVorn->setWriteFailed(!written);
  return written;
}

void VORNAppDelegate::rememberRecordingFolder() {
  const QString path = prefs->file_path();
  if (!path.isEmpty()) m_lastRecordingFolder = QFileInfo(path).absolutePath();
}

QString VORNAppDelegate::recordingFolder() const {
  // Not the folder the program was started from, which may be anything (a source tree).
  const QStringList candidates = {
      prefs->file_path().isEmpty() ? QString() : QFileInfo(prefs->file_path()).absolutePath(),
      m_lastRecordingFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
  for (const QString& folder : candidates) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

void VORNAppDelegate::RecordToFile(QObject*) {
  if (!localVorn->connected()) return;
  if (localVorn->recording()) {
    localVorn->setRecording(false);
    localVorn->setPaused(false);
    return;
  }
  Panels::SavePanelRequest request;
  request.defaultName = Localization::tr("save_dialog_default");
  request.nameFieldLabel = Localization::tr("save_dialog_save_as");
  request.title = Localization::tr("save_dialog_save");
  request.prompt = Localization::tr("save_dialog_save");
  request.message = Localization::tr("save_dialog_title");
  request.extensionHidden = false;
  request.allowedTypes = {QStringLiteral("xls"), QStringLiteral("txt")};
  request.directory = recordingFolder();
  rememberRecordingFolder();
  const std::optional<QString> chosen =
      Panels::main().runSavePanel(request, QApplication::activeWindow());
  if (!chosen) {
    prefs->setFile_path(QString());
    prefs->setFile_pathBookmark(QByteArray());
    // No file is left whose writes could fail.
    localVorn->setWriteFailed(false);
    return;
  }
  // No return to the run loop from here on, so no line can precede the header.
  prefs->setFile_path(*chosen);
  localVorn->setRecording(true);
  localVorn->setPaused(false);
  writeFileHeader();
  prefs->setFile_pathBookmark(KTStrLib::bookmarkFromSSURL(QUrl::fromLocalFile(*chosen)));
}

void VORNAppDelegate::TogglePlayPause(QObject*) { localVorn->setPaused(!localVorn->paused()); }

void VORNAppDelegate::StopRecording(QObject*) {
  rememberRecordingFolder();
  localVorn->setPaused(false);
  localVorn->setRecording(false);
  prefs->setFile_path(QString());
  prefs->setFile_pathBookmark(QByteArray());
  localVorn->setWriteFailed(false);
}
