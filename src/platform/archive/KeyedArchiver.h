#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// Writes a keyed archive: a binary property list in the NSKeyedArchiver layout ("$archiver",
// "$version", "$top", "$objects" with "$null" first, class records), readable by any plist reader.
// Values encoded before any object go into "$top".
class KeyedArchiver {
 public:
  KeyedArchiver();
  ~KeyedArchiver();
  KeyedArchiver(const KeyedArchiver&) = delete;
  KeyedArchiver& operator=(const KeyedArchiver&) = delete;

  // Encodes a value object: QString, QByteArray (null = none), bool, integers, double, QDateTime,
  // AttributedString, lists and string-keyed maps of these; an invalid QVariant stands for none.
  // Anything else is stored as none.
  void encodeObject(const QVariant& value, const QString& key);
  // Encodes an object of a class of one's own: classes names its class, then its bases
  // ({"VORNPrefs", "NSObject"}); encode writes the object's values into this archiver.
  void encodeObject(const QString& key, const QStringList& classes,
                    const std::function<void(KeyedArchiver&)>& encode);
  void encodeString(const QString& value, const QString& key) {
    encodeObject(QVariant(value), key);
  }
  // A null QByteArray is stored as none.
  void encodeData(const QByteArray& value, const QString& key);

  void encodeBool(bool value, const QString& key);
  void encodeInteger(qint64 value, const QString& key);
  void encodeDouble(double value, const QString& key);
  // Stored as the text "{width, height}", as Foundation's archiver does.
  void encodeSize(const QSizeF& value, const QString& key);
  // Stored as the text "{x, y}".
  void encodePoint(const QPointF& value, const QString& key);

  // The archive's bytes; none (a null QByteArray) when the archive could not be written as it
  // is, as with a text or key holding U+0000. The archiver is empty again afterwards.
  QByteArray finishEncoding();

 private:
  using Node = void*;  // a plist node

  void setValue(const QString& key, Node value);
  Node uid(quint64 index) const;
  quint64 addObject(Node object);
  quint64 reserveObject();
  quint64 classRecord(const QStringList& classes);
  quint64 encodeValueObject(const QVariant& value);
  Node newContainer(const QStringList& classes);

  std::vector<Node> m_objects;
  std::vector<Node> m_stack;  // the objects being encoded; the first is "$top"
  QHash<QString, quint64> m_classes;
  bool m_failed = false;  // a value could not be stored as it is
};
