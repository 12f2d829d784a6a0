/*
 * Converts between Qt D-Bus values and descriptors by walking both kinds of tree recursively. On
 * the way in, fromDBus handles plain values itself and passes containers still in wire form to
 * fromArgument, which calls fromDBus again for each element; one element without a descriptor
 * makes the whole container fail. On the way out, toDBus picks the D-Bus type from the
 * descriptor's own type, while the overload with a signature first checks or coerces the
 * descriptor to what the caller must send. keywordOfKey and keyOfKeyword translate record keys for
 * the two directions.
 */
#include "platform/scripting/DBusDescriptorCodec.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantList>

#include <cstring>

#include "platform/scripting/DBusRecord.h"
#include "platform/text/MacRoman.h"

namespace {

// A whole number's data; 0 when the data has another size.
template <typename T>
T dataAs(const AEDescriptor& descriptor) {
  T value = 0;
  if (descriptor.data().size() == qsizetype(sizeof(T))) {
    // Copied rather than read through a cast pointer, because the bytes need not be aligned for T.
    std::memcpy(&value, descriptor.data().constData(), sizeof(T));
  }
  return value;
}

// Every container opened here is closed again on every path: an open one keeps its reader, and
// with it the whole incoming message, alive for ever.
std::optional<AEDescriptor> fromArgument(const QDBusArgument& argument) {
  switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
      std::optional<AEDescriptor> list = AEDescriptor::listDescriptor();
      argument.beginArray();
      while (list && !argument.atEnd()) {
        // asVariant also moves the reader on to the next element. A nested container comes back as
        // another QDBusArgument, which fromDBus sends here again.
        const auto item = DBusDescriptorCodec::fromDBus(argument.asVariant());
        if (item)
          list->insertDescriptor(*item, 0);
        else
          list.reset();
      }
      argument.endArray();
      return list;
    }
    case QDBusArgument::MapType: {
      std::optional<AEDescriptor> record = AEDescriptor::recordDescriptor();
      AEDescriptor userFields = AEDescriptor::listDescriptor();
      argument.beginMap();
      while (record && !argument.atEnd()) {
        argument.beginMapEntry();
        const QVariant key = argument.asVariant();
        const auto value = DBusDescriptorCodec::fromDBus(argument.asVariant());
        // The entry is closed before key and value are judged, so a rejected entry leaves nothing
        // open; the reset record then ends the loop and endMap still runs.
        argument.endMapEntry();
        if (key.metaType() != QMetaType::fromType<QString>() || !value) {
          record.reset();
          continue;
        }
        const QString name = key.toString();
        // "name" becomes the keyword 0x6E616D65 and is stored directly; "title" has five
        // characters, gets 0 and goes to the user fields.
        if (const AEKeyword keyword = DBusDescriptorCodec::keywordOfKey(name)) {
          record->setDescriptor(*value, keyword);
        } else {
          // Name and value must be added as a pair and in this order: toDBus reads names at the
          // odd positions and values at the even ones.
          userFields.insertDescriptor(AEDescriptor::descriptorWithString(name), 0);
          userFields.insertDescriptor(*value, 0);
        }
      }
      argument.endMap();
      if (record && userFields.numberOfItems() > 0) {
        record->setDescriptor(userFields, AEType::kUserRecordFields);
      }
      return record;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<AEDescriptor> DBusDescriptorCodec::fromDBus(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return AEDescriptor(value.toBool() ? AEType::kTrue : AEType::kFalse, {});
    case QMetaType::Int:
      return AEDescriptor::descriptorWithInt32(value.toInt());
    case QMetaType::Short:
      return AEDescriptor::descriptorWithInt16(qint16(value.value<short>()));
    case QMetaType::LongLong:
      return AEDescriptor::descriptorWithInt64(value.toLongLong());
    case QMetaType::UInt:
      return AEDescriptor::descriptorWithUInt32(value.toUInt());
    case QMetaType::UShort:
      return AEDescriptor::descriptorWithUInt16(quint16(value.value<ushort>()));
    case QMetaType::ULongLong:
      return AEDescriptor::descriptorWithUInt64(value.toULongLong());
    case QMetaType::Double:
      return AEDescriptor::descriptorWithDouble(value.toDouble());
    case QMetaType::QString:
      return AEDescriptor::descriptorWithString(value.toString());
    case QMetaType::QStringList: {
      AEDescriptor list = AEDescriptor::listDescriptor();
      for (const QString& text : value.toStringList()) {
        list.insertDescriptor(AEDescriptor::descriptorWithString(text), 0);
      }
      return list;
    }
    default:
      break;
  }
  // Qt D-Bus types get their metatype ids at run time, so they cannot be case labels above and are
  // compared here.
  if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
    return fromDBus(value.value<QDBusVariant>().variant());
  }
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    return fromArgument(value.value<QDBusArgument>());
  }
  return std::nullopt;
}

QVariant DBusDescriptorCodec::toDBus(const AEDescriptor& descriptor) {
  // Qt D-Bus can marshal a DBusRecord only once it is registered, so this comes before any record
  // is built.
  DBusRecord::registerMetaType();
  using namespace AEType;
  switch (descriptor.descriptorType()) {
    case kRecord: {
      DBusRecord record;
      std::optional<AEDescriptor> userFields;
      for (qsizetype i = 1; i <= descriptor.numberOfItems(); ++i) {
        const AEKeyword keyword = descriptor.keywordForDescriptorAtIndex(i);
        const AEDescriptor item = *descriptor.descriptorAtIndex(i);
        // User fields are held back until the loop ends, so they follow the keyword items. An item
        // with this keyword that is not a list is sent as an ordinary entry.
        if (keyword == kUserRecordFields && item.isList()) {
          userFields = item;
          continue;
        }
        record.entries.append({keyOfKeyword(keyword), QDBusVariant(toDBus(item))});
      }
      if (userFields) {
        // The bound leaves out a last name without a value: with five items, i takes 1 and 3, and
        // item 5 is ignored. A name that is not text drops its pair only.
        for (qsizetype i = 1; i < userFields->numberOfItems(); i += 2) {
          const auto name = userFields->descriptorAtIndex(i)->stringValue();
          if (!name) continue;
          record.entries.append(
              {*name, QDBusVariant(toDBus(*userFields->descriptorAtIndex(i + 1)))});
        }
      }
      return QVariant::fromValue(record);
    }
    case kList: {
      QVariantList list;
      for (qsizetype i = 1; i <= descriptor.numberOfItems(); ++i) {
        list.append(toDBus(*descriptor.descriptorAtIndex(i)));
      }
      return list;
    }
    case kUnicodeText:
    case kUTF8Text:
    case kText:
      return descriptor.stringValue().value_or(QString());
    case kIEEE64:
    case kIEEE32:
    case kIEEE128:
      return descriptor.doubleValue();
    case kSInt32:
      return dataAs<qint32>(descriptor);
    case kSInt16:
      // fromValue keeps the 16-bit type; passing the number straight to QVariant would promote it
      // to int and send i instead of n.
      return QVariant::fromValue(dataAs<qint16>(descriptor));
    case kSInt64:
      return QVariant::fromValue(dataAs<qint64>(descriptor));
    case kUInt16:
      return QVariant::fromValue(dataAs<quint16>(descriptor));
    case kUInt32:
      return QVariant::fromValue(dataAs<quint32>(descriptor));
    case kUInt64:
      return QVariant::fromValue(dataAs<quint64>(descriptor));
    case kTrue:
    case kFalse:
    case kBoolean:
      return descriptor.booleanValue();
    case kNull:
      // D-Bus has no null value, so an empty list stands for it.
      return QVariantList();
    default:
      return descriptor.data();
  }
}

std::optional<QVariant> DBusDescriptorCodec::toDBus(const AEDescriptor& descriptor,
                                                    const QString& signature) {
  using namespace AEType;
  // A variant may hold anything, so this signature accepts every descriptor; the two container
  // signatures below demand the matching kind and coerce nothing.
  if (signature == u"v") return QVariant::fromValue(QDBusVariant(toDBus(descriptor)));
  if (signature == u"a{sv}") {
    if (!descriptor.isRecord()) return std::nullopt;
    return toDBus(descriptor);
  }
  if (signature == u"av") {
    if (!descriptor.isList()) return std::nullopt;
    return toDBus(descriptor);
  }
  // 0 marks a signature that is not supported, such as "x" or the joined "ss", and ends in none.
  DescType type = 0;
  if (signature == u"b") type = kBoolean;
  if (signature == u"s") type = kUnicodeText;
  if (signature == u"d") type = kIEEE64;
  if (signature == u"i") type = kSInt32;
  if (type == 0) return std::nullopt;
  const auto coerced = descriptor.coerceToDescriptorType(type);
  if (!coerced) return std::nullopt;
  // The coerced type decides the D-Bus type: for "i" the descriptor is now kSInt32, which toDBus
  // turns into an int.
  return toDBus(*coerced);
}

AEKeyword DBusDescriptorCodec::keywordOfKey(const QString& key) {
  if (key.size() != 4) return 0;
  AEKeyword keyword = 0;
  for (QChar c : key) {
    if (c.unicode() >= 0x80) return 0;
    // The first character ends up in the highest byte. Four NUL characters also give 0, so they
    // count as no keyword.
    keyword = (keyword << 8) | c.unicode();
  }
  return keyword;
}

QString DBusDescriptorCodec::keyOfKeyword(AEKeyword keyword) {
  const char bytes[4] = {char(keyword >> 24), char(keyword >> 16), char(keyword >> 8),
                         char(keyword)};
  // The length is given because the array has no terminator; zero bytes are kept as characters.
  return MacRoman::decode(QByteArray(bytes, 4));
}
