#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// Reads a keyed archive in the NSKeyedArchiver layout, binary or XML. The whole archive is
// checked when it is opened: data that is not a plist, a plist that is not a keyed archive,
// references that dangle or form a cycle, and truncated data are refused. A value of another kind
// than asked for concerns its key alone.
class KeyedUnarchiver {
 public:
  // The decoder of data's top level, or none when data is not a keyed archive.
  static std::optional<KeyedUnarchiver> fromData(const QByteArray& data);
  // Whether data, read as a binary or XML plist, nests and expands within what the plist parser
  // takes without exhausting the stack or memory. Check before handing outside data to libplist.
  static bool plistWithinBounds(const QByteArray& data);

  // Whether the current object holds a value under key (a stored none counts).
  bool containsValueForKey(const QString& key) const;

  // The object under key as a value: QString, QByteArray, bool, qint64, double, QDateTime,
  // AttributedString, QVariantList, QVariantMap; an object of another class is a QVariantMap of
  // its values with its class name under "$classname". Invalid when absent or none.
  QVariant decodeObject(const QString& key) const;

  // The typed reads answer none when the key is absent or holds another kind of value. Numbers
  // convert among themselves, as Foundation's decoder does.
  std::optional<bool> decodeBool(const QString& key) const;
  std::optional<qint64> decodeInteger(const QString& key) const;
  std::optional<double> decodeDouble(const QString& key) const;
  // A text "{width, height}".
  std::optional<QSizeF> decodeSize(const QString& key) const;
  // A text "{x, y}".
  std::optional<QPointF> decodePoint(const QString& key) const;
  // A text object.
  std::optional<QString> decodeString(const QString& key) const;
  // A byte-data object.
  std::optional<QByteArray> decodeData(const QString& key) const;

  // A decoder of the object under key, when it is of class className or derives from it.
  std::optional<KeyedUnarchiver> decoderForObject(const QString& key,
                                                  const QString& className) const;
  // The classes of the current object, its own first; empty at the top level.
  QStringList classes() const;

 private:
  struct Archive;

  KeyedUnarchiver(std::shared_ptr<const Archive> archive, int object);

  std::shared_ptr<const Archive> m_archive;
  int m_object;  // index into the archive's objects; -1 for the top level
};
