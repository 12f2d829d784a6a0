#pragma once

#include <QString>

#include "platform/scripting/AEDescriptor.h"

// One incoming scripting command as its handler sees it: the direct parameter and the error the
// handler may set. The handler is given its command; there is no global current command.
class ScriptCommand {
 public:
  ScriptCommand(const QString& commandName, const AEDescriptor& directParameter);

  const QString& commandName() const { return m_commandName; }
  // The null descriptor when the command has no direct parameter.
  const AEDescriptor& directParameter() const { return m_directParameter; }

  // 0: no error.
  void setScriptErrorNumber(int number) { m_errorNumber = number; }
  void setScriptErrorString(const QString& text) { m_errorString = text; }
  // An error number or text was set: the command answers with an error instead of its reply.
  bool hasError() const { return m_errorNumber != 0 || !m_errorString.isEmpty(); }
  // The error's message: the text, or the number when no text was set.
  QString errorMessage() const;

 private:
  QString m_commandName;
  AEDescriptor m_directParameter;
  int m_errorNumber = 0;
  QString m_errorString;
};
