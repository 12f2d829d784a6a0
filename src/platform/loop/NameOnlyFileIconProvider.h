#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// The icons and type texts of a file list, judged by the file's name alone. Qt's own provider
// reads each listed file to tell its type, and opening a FIFO that took a file's place between
// listing and opening blocks the main thread until a writer comes.
class NameOnlyFileIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  QMimeType mimeTypeOf(const QFileInfo& info) const;

  QMimeDatabase m_mimeTypes;
};
