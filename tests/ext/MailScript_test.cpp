/*
 * Checks the way of a mail from the AppleScript template through escaping and filling to running
 * the script, where a fake sendmail records what arrives. Text checks pin the template and the
 * escaping; the last tests run scripts and look at the returned error map and at the recorded
 * mail.
 */
#include "ext/MailScript.h"
#include "FakeSendmail.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The split keeps empty parts, so a script ending in a line break has an empty last entry.
QStringList lines(const QString& script) { return script.split('\n'); }

}  // namespace

TEST(MailScript, TemplateIsTheElevenLines) {
  const QString expected =
      "set recipientName to \"<RECIPIENT_NAME>\"\n"
      "set recipientAddress to \"<RECIPIENT_ADDR>\"\n"
      "set theSubject to \"<SUBJECT>\"\n"
      "set theContent to \"<MESSAGE>\"\n"
      "tell application \"Mail\"\n"
      "set theMessage to make new outgoing message with properties {subject:theSubject, "
      "content:theContent, visible:true}\n"
      "tell theMessage\n"
      "make new to recipient with properties {name:recipientName, address:recipientAddress}\n"
      "send\n"
      "end tell\n"
      "end tell\n";
  QString first = KTStrLib::AppleScriptMailTemplate();
  EXPECT_EQ(first, expected);
  EXPECT_EQ(first.size(), 406);
  EXPECT_EQ(first.count('\n'), 11);
  for (const char* placeholder : {"<RECIPIENT_NAME>", "<RECIPIENT_ADDR>", "<SUBJECT>", "<MESSAGE>"})
    EXPECT_EQ(first.count(QLatin1String(placeholder)), 1) << placeholder;

  // Changes the caller's string only; the next call must still give the untouched template.
  first.replace("<SUBJECT>", "changed");
  EXPECT_EQ(KTStrLib::AppleScriptMailTemplate(), expected);
}

TEST(MailScript, EscapesOnlyBackslashesAndQuotes) {
  // A backslash and a quote together become four characters. Escaping quotes first would double
  // the backslash just added and leave the quote bare.
  const struct {
    QString text;
    QString escaped;
  } cases[] = {
      {"plain text", "plain text"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\temp\\", "C:\\\\temp\\\\"},
      {"\\\"", "\\\\\\\""},
      {"two\nlines\ttab \u00b0C", "two\nlines\ttab \u00b0C"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KTStrLib::appleScriptEscaped(c.text), c.escaped) << c.text.toStdString();
}

TEST(MailScript, FillsEachPlaceholderAtItsPlaceInTheTemplate) {
  // Each value contains the placeholder of another field. Filling them one after another over the
  // whole text would replace those too.
  const QString script = KTStrLib::filledMailScript(
      "<MESSAGE> \"Q\"", "<SUBJECT>@example.com", "<RECIPIENT_NAME>", "body <RECIPIENT_ADDR>\nend");
  const QStringList l = lines(script);
  EXPECT_EQ(l[0], "set recipientName to \"<MESSAGE> \\\"Q\\\"\"");
  EXPECT_EQ(l[1], "set recipientAddress to \"<SUBJECT>@example.com\"");
  EXPECT_EQ(l[2], "set theSubject to \"<RECIPIENT_NAME>\"");
  EXPECT_EQ(l[3], "set theContent to \"body <RECIPIENT_ADDR>");
  EXPECT_EQ(l[4], "end\"");
  EXPECT_EQ(l.mid(5), lines(KTStrLib::AppleScriptMailTemplate()).mid(4));
}

TEST(MailScript, ScriptThatDoesNotCompileAnswersErrorsAndRunsNothing) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  // The misspelt command stands after valid lines, yet nothing may run: the whole script has to
  // compile first.
  const QString broken = QString(KTStrLib::AppleScriptMailTemplate()).replace("send\n", "sned\n");
  EXPECT_FALSE(KTStrLib::performAppleScript(broken).isEmpty());
  EXPECT_FALSE(sendmail.ran());
}

TEST(MailScript, FilledScriptRunsAndValuesArriveUnchanged) {
  FakeSendmail sendmail(QStringLiteral("sendmail-record"));
  const QVariantMap info = KTStrLib::performAppleScript(KTStrLib::filledMailScript(
      "Ann \"Q\" \\", "ann@example.com", "Alarm", "Line \"1\" \\n\nLine 2 <SUBJECT>\n"));
  // An empty map means success.
  EXPECT_TRUE(info.isEmpty());
  const QByteArray mail = sendmail.input();
  // The name is escaped twice: once for the script, undone when it runs, and again for the quoted
  // name in the header.
  EXPECT_TRUE(mail.startsWith("To: \"Ann \\\"Q\\\" \\\\\" <ann@example.com>\n")) << mail.data();
  EXPECT_TRUE(mail.contains("\nSubject: Alarm\n"));
  // The blank line separates headers from body. The backslash and n stay two characters, not a
  // line break.
  EXPECT_TRUE(mail.endsWith("\n\nLine \"1\" \\n\nLine 2 <SUBJECT>\n")) << mail.data();
}
