#include "platform/loop/NameOnlyFileIconProvider.h"

#include <QGuiApplication>

QMimeType NameOnlyFileIconProvider::mimeTypeOf(const QFileInfo& info) const {
  // The bare name, so that Qt looks at nothing of the file itself.
  return m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QIcon NameOnlyFileIconProvider::icon(const QFileInfo& info) const {
  if (info.isDir()) return icon(Folder);
  const QMimeType mimeType = mimeTypeOf(info);
  QIcon themed = QIcon::fromTheme(mimeType.iconName());
  if (themed.isNull()) themed = QIcon::fromTheme(mimeType.genericIconName());
  return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyFileIconProvider::type(const QFileInfo& info) const {
  // Qt reads nothing for what is not a file: folders, drives, links and the rest.
  if (!info.isFile()) return QFileIconProvider::type(info);
  const QMimeType mimeType = mimeTypeOf(info);
  // A name that tells nothing: a file, rather than the default type's "unknown".
  if (mimeType.isDefault()) return QGuiApplication::translate("QAbstractFileIconProvider", "File");
  return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
}
