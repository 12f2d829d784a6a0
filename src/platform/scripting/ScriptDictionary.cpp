/*
 * Reads introspection XML in one forward pass, collecting the first interface's name, its methods
 * and the exact text of its element. Argument types are appended to the current method's
 * signatures as they appear, so they can be compared with a call's signature as plain strings.
 */
#include "platform/scripting/ScriptDictionary.h"

#include <QFile>
#include <QXmlStreamReader>

std::optional<ScriptDictionary> ScriptDictionary::fromXml(const QString& xml) {
  ScriptDictionary dictionary;
  QXmlStreamReader reader(xml);
  // Stays set once an interface has begun, which keeps later interfaces from being read.
  qint64 interfaceStart = -1;
  bool inInterface = false;
  Method* method = nullptr;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      const auto name = reader.name();
      if (name == u"interface" && interfaceStart < 0) {
        dictionary.m_interfaceName = reader.attributes().value("name").toString();
        // The element starts at the '<' before the position the reader reports after it.
        interfaceStart = xml.lastIndexOf(u'<', reader.characterOffset() - 1);
        inInterface = true;
      } else if (inInterface && name == u"method") {
        dictionary.m_methods.append(Method{reader.attributes().value("name").toString(), {}, {}});
        // Taken anew after each append, since growing the list may move its elements. It is null
        // outside a method, so a signal's arguments are ignored.
        method = &dictionary.m_methods.last();
      } else if (method && name == u"arg") {
        const auto attributes = reader.attributes();
        const QString type = attributes.value("type").toString();
        // An argument without a direction counts as in, the D-Bus default for methods.
        if (attributes.value("direction") == u"out") {
          method->outSignature += type;
        } else {
          method->inSignature += type;
        }
      }
    } else if (token == QXmlStreamReader::EndElement) {
      if (reader.name() == u"method") method = nullptr;
      if (reader.name() == u"interface" && inInterface) {
        dictionary.m_interfaceXml =
            xml.mid(interfaceStart, reader.characterOffset() - interfaceStart);
        inInterface = false;
      }
    }
  }
  // Malformed XML is rejected even when the error comes after a complete interface.
  if (reader.hasError() || dictionary.m_interfaceName.isEmpty() ||
      dictionary.m_interfaceXml.isEmpty()) {
    return std::nullopt;
  }
  return dictionary;
}

std::optional<ScriptDictionary> ScriptDictionary::fromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return fromXml(QString::fromUtf8(file.readAll()));
}

std::optional<ScriptDictionary::Method> ScriptDictionary::method(const QString& name) const {
  for (const Method& m : m_methods) {
    if (m.name == name) return m;
  }
  return std::nullopt;
}
