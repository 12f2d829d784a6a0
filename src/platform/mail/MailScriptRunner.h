#pragma once

#include <QString>
#include <QVariantMap>

#include <chrono>
#include <utility>

class MailMessage;

// Runs a mail script where no AppleScript exists. The script is compiled as a whole first: it may
// hold only the mail template's statements (`set NAME to "text"`, `tell application "Mail"`,
// `set NAME to make new outgoing message with properties {…}`, `tell NAME`,
// `make new to recipient with properties {…}`, `send`, `end tell`). Then it runs to its end;
// `send` hands the message to the local mail system's sendmail without waiting for it, as a mail
// program queues a message at once: what sendmail does with it later is logged, not answered.
class MailScriptRunner {
 public:
  // Keys of the error information.
  static constexpr const char* kErrorNumber = "NSAppleScriptErrorNumber";
  static constexpr const char* kErrorMessage = "NSAppleScriptErrorMessage";
  static constexpr const char* kErrorBriefMessage = "NSAppleScriptErrorBriefMessage";
  // Compile errors only: [start, length] in UTF-16 code units of the script.
  static constexpr const char* kErrorRange = "NSAppleScriptErrorRange";

  // Error numbers, as AppleScript gives them where it has one.
  enum Error {
    kSyntaxError = -2740,
    kUndefinedVariable = -2753,
    kNoSuchObject = -1728,
    kNotUnderstood = -1708,
    kCannotCoerce = -1700,
    kMailerMissing = -600,
    kSendFailed = -10000,
  };

  static constexpr std::chrono::milliseconds kDefaultTimeLimit{30000};
  // Where the local mail system keeps sendmail when PATH names none.
  static constexpr const char* kSystemSendmail = "/usr/sbin/sendmail";

  explicit MailScriptRunner(QString fallbackSendmail = QString::fromLatin1(kSystemSendmail))
      : m_fallbackSendmail(std::move(fallbackSendmail)) {}

  // How long sendmail may take before it is ended with its process group (a failure logged).
  void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

  // Compiles and runs the script; the error information, empty when it compiled and ran. A script
  // that does not compile runs nothing. The answer knows what is known at once (no sendmail, a
  // refused address); sendmail's own failure comes later. Failures are logged to "vorn.mail" at
  // debug level only.
  QVariantMap run(const QString& script) const;

  // The sendmail program: `sendmail` on PATH, else the fallback; empty when neither exists.
  QString sendmailProgram() const;

 private:
  QVariantMap send(const MailMessage& message) const;

  QString m_fallbackSendmail;
  std::chrono::milliseconds m_timeLimit = kDefaultTimeLimit;
};
