#pragma once

#include <QList>
#include <QString>

#include <optional>

// The scripting dictionary: one interface of a D-Bus introspection document with its methods and
// the D-Bus types of their arguments.
class ScriptDictionary {
 public:
  struct Method {
    QString name;
    QString inSignature;   // the in arguments' types, joined
    QString outSignature;  // the out arguments' types, joined
  };

  // The first interface of the document; none when it is not introspection XML with an
  // interface.
  static std::optional<ScriptDictionary> fromXml(const QString& xml);
  // From a file or Qt resource path.
  static std::optional<ScriptDictionary> fromFile(const QString& path);

  const QString& interfaceName() const { return m_interfaceName; }
  const QList<Method>& methods() const { return m_methods; }
  // The method of that name, or none.
  std::optional<Method> method(const QString& name) const;
  // The <interface> element as it stands in the document, for introspection replies.
  const QString& interfaceXml() const { return m_interfaceXml; }

 private:
  QString m_interfaceName;
  QList<Method> m_methods;
  QString m_interfaceXml;
};
