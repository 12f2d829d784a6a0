// The scripting service's reading of D-Bus arguments. The input is a small program that builds
// one method call's arguments (any nesting of the basic types, variants, arrays and a{sv}); the
// call goes over a private peer-to-peer connection inside the process (no bus) to a scripting
// service whose handlers echo their direct parameter, so every argument is read into
// descriptors, coerced and written back into the reply.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzProgram.h"
#include "platform/scripting/AEDescriptor.h"
#include "platform/scripting/DBusRecord.h"
#include "platform/scripting/ScriptCommand.h"
#include "platform/scripting/ScriptDictionary.h"
#include "platform/scripting/ScriptingService.h"

namespace {

const QString kPath = QStringLiteral("/org/vorn/Fuzz");
const QString kInterface = QStringLiteral("org.vorn.Fuzz");

// Each method's in and out types: the out types are those a reply can be converted to.
const struct {
  const char* name;
  const char* in;
  const char* out;
} kMethods[] = {
    {"Record", "a{sv}", "a{sv}"}, {"List", "av", "av"}, {"Variant", "v", "v"}, {"Text", "s", "s"},
    {"Bool", "v", "b"},           {"Number", "v", "d"}, {"Integer", "v", "i"}, {"None", "", ""},
};

QString dictionaryXml() {
  QString xml = QStringLiteral("<node><interface name=\"%1\">").arg(kInterface);
  for (const auto& m : kMethods) {
    xml += QStringLiteral("<method name=\"%1\">").arg(QLatin1String(m.name));
    if (*m.in)
      xml += QStringLiteral("<arg type=\"%1\" direction=\"in\"/>").arg(QLatin1String(m.in));
    if (*m.out)
      xml += QStringLiteral("<arg type=\"%1\" direction=\"out\"/>").arg(QLatin1String(m.out));
    xml += QStringLiteral("</method>");
  }
  return xml + QStringLiteral("</interface></node>");
}

// Reads values from the input bytes. Nesting stops well inside D-Bus's limits, so every message
// built is one the bus would carry.
class Builder {
 public:
  Builder(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  bool atEnd() const { return m_pos >= m_size; }

  template <typename T>
  T number() {
    T value{};
    uint8_t raw[sizeof(T)] = {};
    for (auto& b : raw) b = byte();
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }

  QString text() {
    const size_t wanted = byte();
    const size_t length = std::min(wanted, m_size - std::min(m_pos, m_size));
    const QString s =
        QString::fromUtf8(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(length));
    m_pos += length;
    return s;
  }

  QVariant value(int depth) {
    const uint8_t tag = byte();
    const bool leaf = depth >= kMaxDepth;
    switch (leaf ? tag % 11 : tag % 15) {
      case 0:
        return bool(byte() & 1);
      case 1:
        return number<qint32>();
      case 2:
        return QVariant::fromValue(number<short>());
      case 3:
        return number<qint64>();
      case 4:
        return number<quint32>();
      case 5:
        return QVariant::fromValue(number<ushort>());
      case 6:
        return number<quint64>();
      case 7:
        return number<double>();
      case 8:
        return text();
      case 9:
        return QVariant::fromValue(uchar(byte()));
      case 10:
        return QVariant::fromValue(
            QDBusObjectPath(byte() & 1 ? QStringLiteral("/") : QStringLiteral("/org/vorn/x")));
      case 11:
        return QVariant::fromValue(QDBusVariant(value(depth + 1)));
      case 12:
        return list(depth + 1);
      case 13:
        return QVariant::fromValue(record(depth + 1));
      default: {
        QStringList texts;
        for (int n = byte() % 8; n > 0; --n) texts.append(text());
        return texts;
      }
    }
  }

  QVariantList list(int depth) {
    QVariantList items;
    for (int n = byte() % 8; n > 0 && !atEnd(); --n) {
      items.append(QVariant::fromValue(QDBusVariant(value(depth))));
    }
    return items;
  }

  DBusRecord record(int depth) {
    DBusRecord r;
    for (int n = byte() % 8; n > 0 && !atEnd(); --n) {
      const QString key = text();
      r.entries.append({key, QDBusVariant(value(depth))});
    }
    return r;
  }

 private:
  // Each level may add a variant and an array: D-Bus allows 32 of each.
  static constexpr int kMaxDepth = 12;
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// Exercises the coercions a handler may use on what it was given.
AEDescriptor echo(ScriptCommand& command) {
  const AEDescriptor& direct = command.directParameter();
  direct.stringValue();
  direct.booleanValue();
  direct.int32Value();
  direct.doubleValue();
  if (const auto interval = direct.descriptorForKeyword(fourCharCode("tnvl"))) {
    interval->doubleValue();
  }
  return direct;
}

QDBusServer* server = nullptr;
ScriptingService* service = nullptr;
QDBusConnection* client = nullptr;

void setUp() {
  DBusRecord::registerMetaType();
  static QTemporaryDir socketDir;
  server = new QDBusServer(QStringLiteral("unix:dir=") + socketDir.path());
  if (!server->isConnected())
    qFatal("no D-Bus peer server: %s", qPrintable(server->lastError().message()));
  server->setAnonymousAuthenticationAllowed(true);

  const auto dictionary = ScriptDictionary::fromXml(dictionaryXml());
  if (!dictionary) qFatal("the fuzz dictionary does not read");
  service = new ScriptingService(QString(), kPath, *dictionary);
  for (const auto& m : kMethods) service->setHandler(QLatin1String(m.name), echo);

  bool served = false;
  QObject::connect(server, &QDBusServer::newConnection, [&](const QDBusConnection& peer) {
    QDBusConnection(peer).registerVirtualObject(kPath, service, QDBusConnection::SingleNode);
    served = true;
  });
  client = new QDBusConnection(QDBusConnection::connectToPeer(server->address(), "fuzz"));
  QElapsedTimer waited;
  waited.start();
  while (!served && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!client->isConnected() || !served) qFatal("the peer connection did not come up");
}

void runOne(FuzzInput& input) {
  Builder build(input.data(), input.size());
  const auto& method = kMethods[build.byte() % std::size(kMethods)];
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString(), kPath, kInterface, QLatin1String(method.name));
  // Mostly the method's own type, which the service reads; else anything, which it refuses.
  const QByteArray in(method.in);
  QVariantList arguments;
  const uint8_t shape = build.byte();
  if (shape % 8 == 0) {
    for (int n = build.byte() % 4; n > 0; --n) arguments.append(build.value(0));
  } else if (in == "a{sv}") {
    arguments.append(QVariant::fromValue(build.record(0)));
  } else if (in == "av") {
    arguments.append(build.list(0));
  } else if (in == "v") {
    arguments.append(QVariant::fromValue(QDBusVariant(build.value(0))));
  } else if (in == "s") {
    arguments.append(build.text());
  }
  call.setArguments(arguments);
  const QDBusMessage reply = client->call(call, QDBus::BlockWithGui, 20000);
  if (reply.type() == QDBusMessage::ErrorMessage &&
      reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
    qFatal("the scripting service did not answer: %s", qPrintable(reply.errorMessage()));
  }
  if (!client->isConnected()) qFatal("the scripting service dropped the connection");
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
