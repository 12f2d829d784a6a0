/*
 * Publishes the dictionary's interface on the bus and carries each call from Qt D-Bus to a handler
 * and back. handleMessage only accepts the call and queues it on the main run loop; run later
 * checks it against the dictionary, converts the first argument, calls the handler and sends the
 * reply or error. Since the reply is delayed, each path after acceptance has to answer the call
 * itself, unless the caller wants no reply. registerOn and unregister share m_registered and
 * m_connection, which are set only when both object and name are held.
 */
#include "platform/scripting/ScriptingService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QPointer>

#include "platform/loop/RunLoop.h"
#include "platform/scripting/DBusDescriptorCodec.h"
#include "platform/scripting/ScriptCommand.h"

namespace {

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kFailed = QStringLiteral("org.freedesktop.DBus.Error.Failed");
const QString kBusy = QStringLiteral("busy");

}  // namespace

ScriptingService::ScriptingService(const QString& serviceName, const QString& objectPath,
                                   const ScriptDictionary& dictionary, QObject* parent)
    : QDBusVirtualObject(parent),
      m_serviceName(serviceName),
      m_objectPath(objectPath),
      m_dictionary(dictionary),
      m_connection(QString()) {}

ScriptingService::~ScriptingService() { unregister(); }

void ScriptingService::setHandler(const QString& name, Handler handler) {
  m_handlers.insert(name, std::move(handler));
}

QString ScriptingService::errorName() const {
  return m_dictionary.interfaceName() + QStringLiteral(".Error");
}

bool ScriptingService::registerOn(const QDBusConnection& connection) {
  // Registering again first gives up the earlier name and object, even if the new attempt then
  // fails.
  unregister();
  QDBusConnection bus = connection;
  if (!bus.isConnected()) {
    m_lastError = QStringLiteral("no D-Bus connection: %1").arg(bus.lastError().message());
    return false;
  }
  // The object goes up before the name, so a client that sees the name appear already finds the
  // object there.
  if (!bus.registerVirtualObject(m_objectPath, this, QDBusConnection::SingleNode)) {
    m_lastError = QStringLiteral("the object path %1 is taken").arg(m_objectPath);
    return false;
  }
  // Null on a connection without a bus daemon; the error reply built below sends that case through
  // the same failure branch as a refused name.
  QDBusConnectionInterface* daemon = bus.interface();
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      daemon ? daemon->registerService(m_serviceName, QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement)
             : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>(
                   QDBusMessage::createError(kFailed, QStringLiteral("no bus daemon")));
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    // m_registered is still false here, so unregister would do nothing and the object has to be
    // removed by hand.
    bus.unregisterObject(m_objectPath);
    m_lastError = reply.isValid()
                      ? QStringLiteral("the bus name %1 is owned by another client (%2)")
                            .arg(m_serviceName, daemon->serviceOwner(m_serviceName).value())
                      : QStringLiteral("the bus name %1 could not be registered: %2")
                            .arg(m_serviceName, reply.error().message());
    return false;
  }
  m_connection = bus;
  m_registered = true;
  m_lastError.clear();
  return true;
}

void ScriptingService::unregister() {
  // Makes repeated calls harmless: the destructor and registerOn call this whether or not anything
  // is registered.
  if (!m_registered) return;
  m_registered = false;
  if (m_connection.isConnected()) {
    m_connection.unregisterService(m_serviceName);
    m_connection.unregisterObject(m_objectPath);
  }
  m_connection = QDBusConnection(QString());
}

QString ScriptingService::introspect(const QString&) const { return m_dictionary.interfaceXml(); }

bool ScriptingService::handleMessage(const QDBusMessage& message,
                                     const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // Introspection, properties and peer calls stay Qt's.
  if (!message.interface().isEmpty() && message.interface() != m_dictionary.interfaceName()) {
    return false;
  }
  // The reply follows when the command has been handled, from the main run loop.
  QDBusMessage call = message;
  // Without this Qt would send an automatic reply as soon as handleMessage returns true.
  call.setDelayedReply(true);
  // The service may be destroyed while the call waits in the run loop; the pointer then reads null
  // and the caller gets an error instead.
  QPointer<ScriptingService> self(this);
  // Copied now because the refusal callback does not touch the service, which may be gone by then.
  const QString busyError = errorName();
  RunLoop::main().deliver(
      RunLoop::SourceKind::Command,
      [self, call, connection] {
        if (self) {
          self->run(call, connection);
        } else if (call.isReplyRequired()) {
          QDBusConnection(connection)
              .send(call.createErrorReply(kFailed,
                                          QStringLiteral("the scripting service has ended")));
        }
      },
      // Too many commands wait already, or this one waited longer than its caller does.
      [call, connection, busyError] {
        if (call.isReplyRequired())
          QDBusConnection(connection).send(call.createErrorReply(busyError, kBusy));
      });
  return true;
}

void ScriptingService::run(const QDBusMessage& call, const QDBusConnection& connection) {
  QDBusConnection bus = connection;
  auto answer = [&](const QDBusMessage& reply) {
    if (call.isReplyRequired()) bus.send(reply);
  };
  const auto method = m_dictionary.method(call.member());
  const auto handler = m_handlers.constFind(call.member());
  // A method needs both a dictionary entry and a handler; lacking either gives the same error.
  if (!method || handler == m_handlers.constEnd()) {
    answer(call.createErrorReply(
        kUnknownMethod, QStringLiteral("no method %1 in %2 (signature \"%3\")")
                            .arg(call.member(), m_dictionary.interfaceName(), call.signature())));
    return;
  }
  // The whole signatures must be equal, so a missing, extra or differently typed argument is
  // refused before anything is converted.
  if (call.signature() != method->inSignature) {
    answer(call.createErrorReply(kInvalidArgs,
                                 QStringLiteral("%1 takes arguments of type \"%2\", not \"%3\"")
                                     .arg(method->name, method->inSignature, call.signature())));
    return;
  }
  // A command has one direct parameter: the first argument, if any.
  AEDescriptor direct;
  if (!call.arguments().isEmpty()) {
    const auto descriptor = DBusDescriptorCodec::fromDBus(call.arguments().first());
    if (!descriptor) {
      answer(call.createErrorReply(
          kInvalidArgs,
          QStringLiteral("%1: the argument holds a D-Bus type that has no scripting value")
              .arg(method->name)));
      return;
    }
    direct = *descriptor;
  }

  ScriptCommand command(method->name, direct);
  const AEDescriptor result = (*handler)(command);
  // An error set by the handler wins, and the returned descriptor is dropped.
  if (command.hasError()) {
    answer(call.createErrorReply(errorName(), command.errorMessage()));
    return;
  }
  QList<QVariant> out;
  // A method without out arguments gets an empty reply, whatever the handler returned.
  if (!method->outSignature.isEmpty()) {
    // The joined out types are passed as one signature, so a method declaring two out arguments,
    // say "ss", converts to none and answers with the error below.
    const auto value = DBusDescriptorCodec::toDBus(result, method->outSignature);
    if (!value) {
      answer(
          call.createErrorReply(kFailed, QStringLiteral("%1: the reply does not convert to \"%2\"")
                                             .arg(method->name, method->outSignature)));
      return;
    }
    out.append(*value);
  }
  answer(call.createReply(out));
}
