#include "platform/mail/MailMessage.h"

#include <QSysInfo>
#include <QUuid>

#include <cctype>

namespace {

QString withoutLineBreaks(const QString& text) {
  return QString(text)
      .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
      .replace(QChar('\r'), QChar(' '))
      .replace(QChar('\n'), QChar(' '));
}

bool isPrintableAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

// Encoded words short enough that a header line holding one stays within 76 characters,
// each ending on a whole UTF-8 character.
QByteArray encodedWords(const QString& text) {
  constexpr qsizetype kMaxBytes = 39;  // 52 base64 characters, 64 with "=?UTF-8?B?" and "?="
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  qsizetype start = 0;
  while (start < utf8.size()) {
    qsizetype end = qMin(start + kMaxBytes, utf8.size());
    while (end < utf8.size() && end > start + 1 && (uchar(utf8[end]) & 0xc0) == 0x80) --end;
    if (!out.isEmpty()) out += "\n ";
    out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
    start = end;
  }
  return out;
}

QByteArray quotedString(const QString& text) {
  QByteArray out = "\"";
  for (char c : text.toLatin1()) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

QByteArray mailbox(const MailMessage::Recipient& recipient) {
  const QByteArray address = withoutLineBreaks(recipient.address).trimmed().toUtf8();
  const QString name = withoutLineBreaks(recipient.name).trimmed();
  if (name.isEmpty()) return address;
  const QByteArray phrase =
      isPrintableAscii(name) ? quotedString(name) : MailMessage::headerText(name);
  return phrase + " <" + address + ">";
}

QByteArray messageId() {
  QByteArray host;
  for (char c : QSysInfo::machineHostName().toLatin1())
    if (std::isalnum(uchar(c)) || c == '.' || c == '-') host += c;
  if (host.isEmpty()) host = "localhost";
  return "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + host + ">";
}

}  // namespace

QByteArray MailMessage::headerText(const QString& text) {
  const QString value = withoutLineBreaks(text);
  return isPrintableAscii(value) ? value.toLatin1() : encodedWords(value);
}

QByteArray MailMessage::toBytes(const QDateTime& date) const {
  QByteArrayList to;
  for (const Recipient& recipient : m_recipients) to.append(mailbox(recipient));

  QString body = m_content;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));

  QByteArray out;
  out += "To: " + to.join(", ") + "\n";
  out += "Subject: " + headerText(m_subject) + "\n";
  out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\n";
  out += "Message-ID: " + messageId() + "\n";
  out += "MIME-Version: 1.0\n";
  out += "Content-Type: text/plain; charset=UTF-8\n";
  out += "Content-Transfer-Encoding: 8bit\n";
  out += "\n";
  out += body.toUtf8();
  return out;
}
