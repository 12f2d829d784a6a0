#pragma once

#include <QString>
#include <QVariantMap>

// The alarm-mail script and its runner.
namespace KTStrLib {

// A new copy of the mail script: eleven lines, each ended by a line feed, with the placeholders
// "<RECIPIENT_NAME>", "<RECIPIENT_ADDR>", "<SUBJECT>" and "<MESSAGE>" inside string literals.
QString AppleScriptMailTemplate();

// Compiles and runs the script, synchronously; the error information, empty when it compiled and
// ran. Nothing is shown or logged (beyond the debug-level category "vorn.mail").
QVariantMap performAppleScript(const QString& script);

// The text as the content of an AppleScript string literal: a backslash before every backslash and
// every double quote, nothing else changed.
QString appleScriptEscaped(const QString& text);

// A new mail script with each placeholder replaced, at its own place in the template, by its value
// escaped for a string literal; a value holding a placeholder's text is never filled again.
QString filledMailScript(const QString& recipientName, const QString& recipientAddress,
                         const QString& subject, const QString& message);

}  // namespace KTStrLib
