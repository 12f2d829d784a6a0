#include "ext/MailScript.h"

#include "platform/mail/MailScriptRunner.h"

#include <QList>

#include <algorithm>

namespace KTStrLib {

QString AppleScriptMailTemplate() {
  QString script;
  script += QStringLiteral("set recipientName to \"<RECIPIENT_NAME>\"\n");
  script += QStringLiteral("set recipientAddress to \"<RECIPIENT_ADDR>\"\n");
  script += QStringLiteral("set theSubject to \"<SUBJECT>\"\n");
  script += QStringLiteral("set theContent to \"<MESSAGE>\"\n");
  script += QStringLiteral("tell application \"Mail\"\n");
  script += QStringLiteral(
      "set theMessage to make new outgoing message with properties {subject:theSubject, "
      "content:theContent, visible:true}\n");
  script += QStringLiteral("tell theMessage\n");
  script += QStringLiteral(
      "make new to recipient with properties {name:recipientName, address:recipientAddress}\n");
  script += QStringLiteral("send\n");
  script += QStringLiteral("end tell\n");
  script += QStringLiteral("end tell\n");
  return script;
}

QVariantMap performAppleScript(const QString& script) { return MailScriptRunner().run(script); }

QString appleScriptEscaped(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (QChar c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

QString filledMailScript(const QString& recipientName, const QString& recipientAddress,
                         const QString& subject, const QString& message) {
  const QString script = AppleScriptMailTemplate();
  struct Fill {
    qsizetype pos;
    qsizetype len;
    QString value;
  };
  const std::pair<QString, QString> values[] = {
      {QStringLiteral("<RECIPIENT_NAME>"), recipientName},
      {QStringLiteral("<RECIPIENT_ADDR>"), recipientAddress},
      {QStringLiteral("<SUBJECT>"), subject},
      {QStringLiteral("<MESSAGE>"), message}};
  // Positions are taken in the template itself, so no value can be mistaken for a placeholder.
  QList<Fill> fills;
  for (const auto& [placeholder, value] : values) {
    const qsizetype pos = script.indexOf(placeholder, 0, Qt::CaseSensitive);
    if (pos >= 0) fills.append({pos, placeholder.size(), appleScriptEscaped(value)});
  }
  std::sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.pos < b.pos; });

  QString filled;
  qsizetype from = 0;
  for (const Fill& fill : fills) {
    filled += QStringView(script).mid(from, fill.pos - from);
    filled += fill.value;
    from = fill.pos + fill.len;
  }
  filled += QStringView(script).mid(from);
  return filled;
}

}  // namespace KTStrLib
