#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One plain-text mail in the form the local mail system's sendmail takes on its standard input.
class MailMessage {
 public:
  struct Recipient {
    QString name;
    QString address;
  };

  const QString& subject() const { return m_subject; }
  void setSubject(const QString& subject) { m_subject = subject; }
  const QString& content() const { return m_content; }
  void setContent(const QString& content) { m_content = content; }
  const QList<Recipient>& recipients() const { return m_recipients; }
  void addRecipient(const Recipient& recipient) { m_recipients.append(recipient); }

  // Headers (To, Subject, Date, Message-ID, MIME) and the UTF-8 text, lines ended by line feeds.
  // Header values carry no line break of their own; non-ASCII header text is RFC 2047 encoded.
  QByteArray toBytes(const QDateTime& date) const;

  // The text as one header value: line breaks become spaces; RFC 2047 encoded words, folded,
  // when it holds anything but printable ASCII.
  static QByteArray headerText(const QString& text);

 private:
  QString m_subject;
  QString m_content;
  QList<Recipient> m_recipients;
};
