/*
 * Builds the command passed to a handler and chooses the text that its error reply carries.
 */
#include "platform/scripting/ScriptCommand.h"

ScriptCommand::ScriptCommand(const QString& commandName, const AEDescriptor& directParameter)
    : m_commandName(commandName), m_directParameter(directParameter) {}

QString ScriptCommand::errorMessage() const {
  return m_errorString.isEmpty() ? QString::number(m_errorNumber) : m_errorString;
}
