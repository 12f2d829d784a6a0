// The mail-script runner's parser, with the whole input as a script, and the alarm mail's filling
// of the template with four fields of the input (name, address, subject, message). No mail leaves:
// PATH holds no sendmail (or a fake one that swallows the message, where the system has one).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>

#include <cstdlib>

#include "FuzzProgram.h"
#include "ext/MailScript.h"
#include "platform/mail/MailScriptRunner.h"

namespace {

// An error range must lie inside the script it points into.
void checkError(const QVariantMap& error, const QString& script) {
  const QVariant range = error.value(QLatin1String(MailScriptRunner::kErrorRange));
  if (!range.isValid()) return;
  const QVariantList pair = range.toList();
  const qint64 start = pair.value(0).toLongLong();
  const qint64 length = pair.value(1).toLongLong();
  if (pair.size() != 2 || start < 0 || length < 0 || start + length > script.size()) {
    qFatal("error range [%lld, %lld] outside a script of %lld units", start, length,
           qint64(script.size()));
  }
}

void setUp() {
  static QTemporaryDir bin;
  if (QFileInfo::exists(QStringLiteral("/usr/sbin/sendmail"))) {
    const QString fake = bin.filePath(QStringLiteral("sendmail"));
    QFile file(fake);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\nexec cat > /dev/null\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  setenv("PATH", QFile::encodeName(bin.path()).constData(), 1);
}

void runOne(FuzzInput& input) {
  FuzzInput whole = input;
  const QString script = whole.restText();
  checkError(MailScriptRunner().run(script), script);

  const QString name = input.text();
  const QString address = input.text();
  const QString subject = input.text();
  const QString message = input.restText();
  const QString filled = KTStrLib::filledMailScript(name, address, subject, message);
  const QVariantMap error = KTStrLib::performAppleScript(filled);
  checkError(error, filled);
  if (error.contains(QLatin1String(MailScriptRunner::kErrorRange))) {
    qFatal("a filled alarm mail does not compile: %s",
           qPrintable(error.value(QLatin1String(MailScriptRunner::kErrorMessage)).toString()));
  }
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
