// The file operations that read a recording file's bytes: the first field is a text to search
// for, the second the switches and start offset, the rest the file's bytes (Mac OS Roman).
#include <QFile>
#include <QTemporaryDir>

#include "FuzzProgram.h"
#include "ext/Files.h"

namespace {

QString path;

void setUp() {
  static QTemporaryDir dir;
  path = dir.filePath(QStringLiteral("recording.xls"));
}

void runOne(FuzzInput& input) {
  using namespace KTStrLib;
  const QString find = input.text();
  const QByteArray switches = input.bytes().leftJustified(2, '\0');
  const bool caseSensitive = switches[0] & 1;
  const quint64 position = uchar(switches[1]);
  const QByteArray bytes = input.rest();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
  }
  const QString ending = lineEndingOfFileSystemItem(path);
  const bool hasCrLf = bytes.contains("\r\n");
  const bool hasCr = bytes.contains('\r');
  if (ending != (hasCrLf ? "\r\n" : hasCr ? "\r" : "\n")) qFatal("wrong line ending");

  const qint64 at = findStringInFileSystemItem(path, find, position, caseSensitive);
  if (at >= 0 && (quint64(at) < position || at + find.size() > bytes.size())) {
    qFatal("a find outside the searched part of the file");
  }
  readCharsFromFileSystemItem(path, uchar(switches[0]), position);
  fileDataLength(path);
  appendTextToFileSystemItem(path, find, switches[0] & 2);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
