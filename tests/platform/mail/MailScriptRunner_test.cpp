#include "platform/mail/MailScriptRunner.h"
#include "CategoryLog.h"
#include "FakeSendmail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// The header fields (unfolded) and the body of a message as sendmail received it.
struct ReceivedMail {
  explicit ReceivedMail(const QByteArray& bytes) {
    const qsizetype split = bytes.indexOf("\n\n");
    body = bytes.mid(split + 2);
    QByteArray head = bytes.left(split);
    head.replace("\n ", " ");
    for (const QByteArray& line : head.split('\n')) {
      const qsizetype colon = line.indexOf(':');
      headers.insert(line.left(colon), line.mid(colon + 2));
    }
  }
  // The field with RFC 2047 encoded words decoded (the space between two words is dropped).
  QString decoded(const QByteArray& name) const {
    const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    const QString value = QString::fromLatin1(headers.value(name));
    QByteArray out;
    qsizetype at = 0;
    bool afterWord = false;
    for (auto it = word.globalMatch(value); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString between = value.mid(at, m.capturedStart() - at);
      if (!afterWord || !between.trimmed().isEmpty()) out += between.toUtf8();
      out += QByteArray::fromBase64(m.captured(1).toLatin1());
      at = m.capturedEnd();
      afterWord = true;
    }
    return QString::fromUtf8(out + value.mid(at).toUtf8());
  }
  QMap<QByteArray, QByteArray> headers;
  QByteArray body;
};

QString fixtureText(const char* name) {
  QFile file(QStringLiteral(VORN_TEST_DATA "/mail/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return QString::fromUtf8(file.readAll());
}

QString script(const QString& name, const QString& address, const QString& subject,
               const QString& content) {
  return QStringLiteral(
             "set recipientName to \"%1\"\n"
             "set recipientAddress to \"%2\"\n"
             "set theSubject to \"%3\"\n"
             "set theContent to \"%4\"\n"
             "tell application \"Mail\"\n"
             "set theMessage to make new outgoing message with properties {subject:theSubject, "
             "content:theContent, visible:true}\n"
             "tell theMessage\n"
             "make new to recipient with properties {name:recipientName, "
             "address:recipientAddress}\n"
             "send\n"
             "end tell\n"
             "end tell\n")
      .arg(name, address, subject, content);
}

int errorNumber(const QVariantMap& info) {
  return info.value(MailScriptRunner::kErrorNumber).toInt();
}

// PATH names only an empty folder while it lives: no sendmail is found there.
class EmptyPath {
 public:
  EmptyPath() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_empty.path())); }
  ~EmptyPath() { qputenv("PATH", m_oldPath); }
  EmptyPath(const EmptyPath&) = delete;
  EmptyPath& operator=(const EmptyPath&) = delete;

 private:
  QTemporaryDir m_empty;
  QByteArray m_oldPath;
};

}  // namespace

TEST(MailScriptRunner, SendsTheMessageThroughSendmail) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  const QVariantMap info = MailScriptRunner().run(
      script("Ann \\\"Q\\\" Back\\\\slash", "ann@example.com", "Sensor alarm",
             "Line \\\"one\\\"\nline two \\\\ end\n.\nlast"));
  EXPECT_TRUE(info.isEmpty())
      << info.value(MailScriptRunner::kErrorMessage).toString().toStdString();

  EXPECT_EQ(sendmail.argv(), (QStringList{"-i", "--", "ann@example.com"}));
  const ReceivedMail mail(sendmail.input());
  EXPECT_EQ(mail.headers.value("To"), R"("Ann \"Q\" Back\\slash" <ann@example.com>)");
  EXPECT_EQ(mail.headers.value("Subject"), "Sensor alarm");
  EXPECT_EQ(mail.headers.value("Content-Type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(mail.headers.value("MIME-Version"), "1.0");
  EXPECT_TRUE(mail.headers.contains("Date"));
  EXPECT_EQ(mail.body, "Line \"one\"\nline two \\ end\n.\nlast");
}

TEST(MailScriptRunner, HeaderValuesStayOnOneLineAndNonAsciiIsEncoded) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  const QString longSubject = QString("Alarm \u00fcber Grenze 23\u00b0C ").repeated(4);
  const QVariantMap info = MailScriptRunner().run(
      script("J\u00f6rg\r\nBcc: evil@example.com", "j@example.com", longSubject + "\nBcc: x@y",
             "Temperatur 23\u00b0C\r\nzweite Zeile"));
  ASSERT_TRUE(info.isEmpty());

  const QByteArray input = sendmail.input();
  const ReceivedMail mail(input);
  EXPECT_FALSE(mail.headers.contains("Bcc"));
  EXPECT_EQ(mail.decoded("Subject"), longSubject + " Bcc: x@y");
  EXPECT_EQ(mail.decoded("To"), "J\u00f6rg Bcc: evil@example.com <j@example.com>");
  for (const QByteArray& line : input.left(input.indexOf("\n\n")).split('\n'))
    if (!line.startsWith("Message-ID:")) {
      EXPECT_LE(line.size(), 76) << line.toStdString();
    }
  EXPECT_EQ(mail.body, QString("Temperatur 23\u00b0C\nzweite Zeile").toUtf8());
}

TEST(MailScriptRunner, ScriptsThatDoNotCompileRunNothing) {
  const QString valid = script("n", "a@example.com", "s", "m");
  const struct {
    const char* what;
    QString script;
  } cases[] = {
      {"other statement", "display dialog \"hi\"\n" + valid},
      {"unterminated literal", "set theSubject to \"open\n"},
      {"unknown escape", QString(valid).replace("\"s\"", "\"\\q\"")},
      {"number instead of text", QString(valid).replace("\"s\"", "5")},
      {"missing end tell", QString(valid).left(valid.lastIndexOf("end tell"))},
      {"extra end tell", valid + "end tell\n"},
      {"unknown property", QString(valid).replace("visible:true", "sender:recipientName")},
      {"other application", QString(valid).replace("\"Mail\"", "\"Terminal\"")},
      {"trailing words", QString(valid).replace("send\n", "send now\n")},
      {"unbalanced record", QString(valid).replace("visible:true}", "visible:true")},
      {"lone backslash ending the script inside a literal",
       "set theContent to \"" + fixtureText("mail_script_lone_backslash.txt")},
  };
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  for (const auto& c : cases) {
    const QVariantMap info = MailScriptRunner().run(c.script);
    EXPECT_EQ(errorNumber(info), MailScriptRunner::kSyntaxError) << c.what;
    EXPECT_FALSE(info.value(MailScriptRunner::kErrorMessage).toString().isEmpty()) << c.what;
    const QVariantList range = info.value(MailScriptRunner::kErrorRange).toList();
    ASSERT_EQ(range.size(), 2) << c.what;
    EXPECT_GE(range[0].toLongLong(), 0) << c.what;
    EXPECT_GE(range[1].toLongLong(), 0) << c.what;
    EXPECT_LE(range[0].toLongLong() + range[1].toLongLong(), c.script.size()) << c.what;
  }
  EXPECT_FALSE(sendmail.ran());
}

TEST(MailScriptRunner, RunTimeErrorsStopBeforeSending) {
  const QString valid = script("n", "a@example.com", "s", "m");
  const struct {
    const char* what;
    QString script;
    int number;
  } cases[] = {
      {"undefined variable", QString(valid).remove("set theSubject to \"s\"\n"),
       MailScriptRunner::kUndefinedVariable},
      {"tell of a text", QString(valid).replace("tell theMessage", "tell theSubject"),
       MailScriptRunner::kNoSuchObject},
      {"send outside the message", "tell application \"Mail\"\nsend\nend tell\n",
       MailScriptRunner::kNotUnderstood},
      {"empty address", script("n", "", "s", "m"), MailScriptRunner::kSendFailed},
      {"address with a line break", script("n", "a@example.com\nb@example.com", "s", "m"),
       MailScriptRunner::kSendFailed},
  };
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  for (const auto& c : cases)
    EXPECT_EQ(errorNumber(MailScriptRunner().run(c.script)), c.number) << c.what;
  EXPECT_FALSE(sendmail.ran());
}

TEST(MailScriptRunner, SendmailThatRefusesIsLoggedWhenItEnds) {
  const CategoryLog log("vorn.mail");
  FakeSendmail sendmail(QStringLiteral("sendmail-refuse"));
  // Known only later: the answer cannot tell, as a mail program's queue could not.
  EXPECT_TRUE(MailScriptRunner().run(script("n", "a@example.com", "s", "m")).isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return log.text().contains("recipient refused"); }, 10000))
      << log.text().toStdString();
  EXPECT_TRUE(log.text().contains("status 75"));
}

TEST(MailScriptRunner, SendmailNotOnPathIsTheFallback) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  const EmptyPath path;
  EXPECT_TRUE(
      MailScriptRunner(sendmail.program()).run(script("n", "a@example.com", "s", "m")).isEmpty());
  EXPECT_EQ(sendmail.argv(), QStringList({"-i", "--", "a@example.com"}));
}

TEST(MailScriptRunner, NoSendmailIsAnError) {
  const EmptyPath path;
  QTemporaryDir dir;
  const QString notExecutable = dir.filePath(QStringLiteral("sendmail"));
  QFile file(notExecutable);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n");
  file.close();
  for (const QString& fallback :
       {dir.filePath(QStringLiteral("missing")), notExecutable, dir.path(), QString()}) {
    const QVariantMap info = MailScriptRunner(fallback).run(script("n", "a@example.com", "s", "m"));
    EXPECT_EQ(errorNumber(info), MailScriptRunner::kMailerMissing) << fallback.toStdString();
  }
}

TEST(MailScriptRunner, HangingSendmailNeverHoldsTheCallerAndIsEndedWithItsChildren) {
  const CategoryLog log("vorn.mail");
  FakeSendmail sendmail(QStringLiteral("sendmail-fork"));
  MailScriptRunner runner;
  runner.setTimeLimit(std::chrono::milliseconds(1500));
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(runner.run(script("n", "a@example.com", "s", "m")).isEmpty());
  EXPECT_LT(clock.elapsed(), 1500) << "the caller waited for sendmail";

  // The event loop goes on meanwhile.
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(50);
  const pid_t pid = sendmail.pid();
  const pid_t child = sendmail.pid(QStringLiteral("child"));
  ASSERT_GT(pid, 0);
  ASSERT_GT(child, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return FakeSendmail::gone(pid); }, 15000))
      << "sendmail still runs";
  EXPECT_TRUE(QTest::qWaitFor([&] { return FakeSendmail::gone(child); }, 5000))
      << "the child of sendmail still runs";
  EXPECT_GT(ticks, 5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return log.text().contains("did not finish"); }, 5000))
      << log.text().toStdString();
}

TEST(MailScriptRunner, SendmailStillRunningAtQuitIsEndedWithItsChildren) {
  FakeSendmail sendmail(QStringLiteral("sendmail-fork"));
  EXPECT_TRUE(MailScriptRunner().run(script("n", "a@example.com", "s", "m")).isEmpty());
  const pid_t pid = sendmail.pid();
  const pid_t child = sendmail.pid(QStringLiteral("child"));
  ASSERT_GT(pid, 0);
  ASSERT_GT(child, 0);
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_TRUE(FakeSendmail::gone(pid));
  EXPECT_TRUE(QTest::qWaitFor([&] { return FakeSendmail::gone(child); }, 5000));
}
