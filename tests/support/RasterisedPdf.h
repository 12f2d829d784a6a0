#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A PDF's first page rasterised at one pixel per point by poppler's pdftoppm (scripts/bootstrap
// installs it); a null image without the tool.
inline QImage rasterisedPdf(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (tool.isEmpty()) return QImage();
  const QString stem = pdf + QStringLiteral("-page");
  QProcess::execute(tool, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), pdf, stem});
  return QImage(stem + QStringLiteral(".png"));
}
