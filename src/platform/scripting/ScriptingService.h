#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QString>

#include <functional>

#include "platform/scripting/AEDescriptor.h"
#include "platform/scripting/ScriptDictionary.h"

class ScriptCommand;

// Offers the methods of a scripting dictionary as one object on a D-Bus connection, under a bus
// name. Each call becomes a ScriptCommand whose arguments are descriptors; it is handed to the
// main run loop as a Command source, so handlers run on the main thread at the top level of the
// loop, one at a time, never while a modal session is open, and the reply goes out when the
// handler has answered. An error set on the command goes back as the D-Bus error
// "<interface>.Error" with the command's error message. A call that the run loop refuses (too
// many held, or held longer than a caller waits) is answered "<interface>.Error" "busy".
class ScriptingService : public QDBusVirtualObject {
  Q_OBJECT

 public:
  // What a handler answers: the reply descriptor, converted to the method's out type.
  using Handler = std::function<AEDescriptor(ScriptCommand& command)>;

  ScriptingService(const QString& serviceName, const QString& objectPath,
                   const ScriptDictionary& dictionary, QObject* parent = nullptr);
  ~ScriptingService() override;

  // Handles the dictionary's method `name`; a method without a handler answers an error.
  void setHandler(const QString& name, Handler handler);

  // Registers the object and then the bus name on the connection. Answers false, with the reason
  // in lastError(), when the connection is not up, the path is taken or the name is owned by
  // another client; nothing stays registered then.
  bool registerOn(const QDBusConnection& connection);
  // Gives the name and the object up again.
  void unregister();
  QString lastError() const { return m_lastError; }

  const QString& serviceName() const { return m_serviceName; }
  const QString& objectPath() const { return m_objectPath; }
  // "<interface>.Error".
  QString errorName() const;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  void run(const QDBusMessage& message, const QDBusConnection& connection);

  QString m_serviceName;
  QString m_objectPath;
  ScriptDictionary m_dictionary;
  QHash<QString, Handler> m_handlers;
  QDBusConnection m_connection;
  bool m_registered = false;
  QString m_lastError;
};
