// The alarm mail as handed to sendmail, from fields of the input: subject, content, then name and
// address of each recipient. Whatever the values hold, the header stays headers: no line break of
// a value's own, every line a header or its folded continuation, encoded words within bounds.
#include <QDateTime>
#include <QTimeZone>

#include "FuzzProgram.h"
#include "platform/mail/MailMessage.h"

namespace {

bool isHeaderStart(const QByteArray& line) {
  const qsizetype colon = line.indexOf(": ");
  if (colon <= 0) return false;
  for (qsizetype i = 0; i < colon; ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

// One header value as headerText makes it: printable ASCII, folded lines of at most 76 characters
// with the header name in front, encoded words that decode to the value's UTF-8 text.
void checkHeaderText(const QString& text) {
  const QByteArray value = MailMessage::headerText(text);
  const QList<QByteArray> lines = value.split('\n');
  QString expected = text;
  expected.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
      .replace(QChar('\r'), QChar(' '))
      .replace(QChar('\n'), QChar(' '));
  bool printable = true;
  for (QChar c : expected) printable = printable && c.unicode() >= 0x20 && c.unicode() <= 0x7e;
  if (printable) {
    if (value != expected.toLatin1()) qFatal("plain header value differs from the text");
    return;
  }
  QByteArray decoded;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray line = lines[i];
    if (i > 0) {
      if (!line.startsWith(' ')) qFatal("header value line without folding: \"%s\"", line.data());
      line = line.mid(1);
    }
    if (!line.startsWith("=?UTF-8?B?") || !line.endsWith("?=")) {
      qFatal("header value line that is no encoded word: \"%s\"", line.data());
    }
    if (line.size() + 9 > 76) qFatal("encoded word of %lld characters", qint64(line.size()));
    const auto payload = QByteArray::fromBase64Encoding(line.mid(10, line.size() - 12),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!payload) qFatal("encoded word that is not base64: \"%s\"", line.data());
    decoded += payload.decoded;
  }
  if (decoded != expected.toUtf8()) {
    qFatal("encoded words do not decode to the text: %s is %s", expected.toUtf8().toHex().data(),
           decoded.toHex().data());
  }
}

void runOne(FuzzInput& input) {
  MailMessage message;
  message.setSubject(input.text());
  message.setContent(input.text());
  while (!input.atEnd()) {
    const QString name = input.text();
    message.addRecipient({name, input.text()});
    checkHeaderText(name);
  }
  checkHeaderText(message.subject());

  static const QDateTime date(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc());
  const QByteArray mail = message.toBytes(date);
  const qsizetype end = mail.indexOf("\n\n");
  if (end < 0) qFatal("mail without the blank line after its header");
  const QList<QByteArray> header = mail.left(end).split('\n');
  int headers = 0;
  for (const QByteArray& line : header) {
    if (line.contains('\r')) qFatal("carriage return in the header: \"%s\"", line.data());
    if (isHeaderStart(line)) {
      ++headers;
    } else if (!line.startsWith(' ')) {
      qFatal("header line that is neither a header nor folded: \"%s\"", line.data());
    }
  }
  // To, Subject, Date, Message-ID, MIME-Version, Content-Type, Content-Transfer-Encoding.
  if (headers != 7) qFatal("%d headers", headers);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
