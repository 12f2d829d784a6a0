#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>

#include <utility>

// An a{sv} whose entries keep their order on the wire (QVariantMap would sort them).
struct DBusRecord {
  QList<std::pair<QString, QDBusVariant>> entries;

  // Registers the type with Qt D-Bus; safe to call more than once.
  static void registerMetaType();
};

Q_DECLARE_METATYPE(DBusRecord)

QDBusArgument& operator<<(QDBusArgument& argument, const DBusRecord& record);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusRecord& record);
