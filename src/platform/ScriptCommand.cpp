#include "ScriptCommand.h"

namespace {
// Commands are handled on the main thread only, one at a time; this names the one in hand, as the
// platform's current command does.
thread_local ScriptCommand* g_current = nullptr;
}  // namespace

ScriptCommand::ScriptCommand(const QString& commandName, const AEDescriptor& directParameter)
    : m_commandName(commandName), m_directParameter(directParameter) {}

QString ScriptCommand::errorMessage() const {
  return m_errorString.isEmpty() ? QString::number(m_errorNumber) : m_errorString;
}

ScriptCommand* ScriptCommand::currentCommand() { return g_current; }

ScriptCommand::CurrentScope::CurrentScope(ScriptCommand& command) : m_previous(g_current) {
  g_current = &command;
}

ScriptCommand::CurrentScope::~CurrentScope() { g_current = m_previous; }
