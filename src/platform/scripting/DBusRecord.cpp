/*
 * Streams a DBusRecord to and from a D-Bus map entry by entry, in list order.
 */
#include "platform/scripting/DBusRecord.h"

#include <QDBusMetaType>

void DBusRecord::registerMetaType() { qDBusRegisterMetaType<DBusRecord>(); }

QDBusArgument& operator<<(QDBusArgument& argument, const DBusRecord& record) {
  // Key and value types are declared up front, so even an empty record has the full signature
  // a{sv}, which registration relies on.
  argument.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
  for (const auto& [key, value] : record.entries) {
    argument.beginMapEntry();
    argument << key << value;
    argument.endMapEntry();
  }
  argument.endMap();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusRecord& record) {
  record.entries.clear();
  argument.beginMap();
  while (!argument.atEnd()) {
    QString key;
    QDBusVariant value;
    argument.beginMapEntry();
    argument >> key >> value;
    argument.endMapEntry();
    record.entries.append({key, value});
  }
  argument.endMap();
  return argument;
}
