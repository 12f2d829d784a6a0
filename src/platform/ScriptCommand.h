#pragma once

#include <QString>

#include "AEDescriptor.h"

// One incoming scripting command as its handler sees it: the direct parameter and the error the
// handler may set. While a handler runs, its command is the current one (CurrentScope).
class ScriptCommand {
 public:
  ScriptCommand(const QString& commandName, const AEDescriptor& directParameter);

  const QString& commandName() const { return m_commandName; }
  // The null descriptor when the command has no direct parameter.
  const AEDescriptor& directParameter() const { return m_directParameter; }

  // 0: no error.
  int scriptErrorNumber() const { return m_errorNumber; }
  void setScriptErrorNumber(int number) { m_errorNumber = number; }
  const QString& scriptErrorString() const { return m_errorString; }
  void setScriptErrorString(const QString& text) { m_errorString = text; }
  // An error number or text was set: the command answers with an error instead of its reply.
  bool hasError() const { return m_errorNumber != 0 || !m_errorString.isEmpty(); }
  // The error's message: the text, or the number when no text was set.
  QString errorMessage() const;

  // The command being handled, or none outside a handler.
  static ScriptCommand* currentCommand();

  // Makes a command current for its lifetime (RAII); scopes nest.
  class CurrentScope {
   public:
    explicit CurrentScope(ScriptCommand& command);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    ScriptCommand* m_previous;
  };

 private:
  QString m_commandName;
  AEDescriptor m_directParameter;
  int m_errorNumber = 0;
  QString m_errorString;
};
