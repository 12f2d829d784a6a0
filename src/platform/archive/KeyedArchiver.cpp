/*
 * Builds a keyed archive in memory as libplist nodes and serialises it to a binary property list.
 * Value objects go into a flat table, m_objects, and whatever refers to one holds a UID, its index
 * there; entry 0 is "$null", so index 0 doubles as "none". m_stack holds the dictionaries being
 * filled and setValue writes into the last, which makes nested encodes land in the innermost
 * object. The two vectors own their nodes until finishEncoding moves them under one root, writes
 * that out and resets the archiver for the next archive.
 */
#include "platform/archive/KeyedArchiver.h"

#include "platform/text/AttributedString.h"

#include <QDateTime>
#include <QLocale>

#include <plist/plist.h>

#include <cstdlib>

namespace {

// Seconds between the Unix epoch and Foundation's reference date, 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceDateOffset = 978307200;

// libplist takes a C string here, so anything after a U+0000 would be lost; encodeValueObject
// checks its text for one beforehand.
plist_t newString(const QString& text) { return plist_new_string(text.toUtf8().constData()); }

// Writes the fewest digits that read back as the same double, with a point whatever the locale:
// 1.5 and 0.25 give "{1.5, 0.25}".
QString pairText(double a, double b) {
  return QStringLiteral("{%1, %2}")
      .arg(QString::number(a, 'g', QLocale::FloatingPointShortest),
           QString::number(b, 'g', QLocale::FloatingPointShortest));
}

}  // namespace

KeyedArchiver::KeyedArchiver() {
  m_objects.push_back(plist_new_string("$null"));
  m_stack.push_back(plist_new_dict());
}

// Objects refer to each other by UID and not by pointer, so no node is freed twice.
KeyedArchiver::~KeyedArchiver() {
  for (Node node : m_objects) plist_free(node);
  for (Node node : m_stack) plist_free(node);
}

plist_t KeyedArchiver::uid(quint64 index) const { return plist_new_uid(index); }

// Takes ownership of value. A key holding U+0000 marks the whole archive as failed, and the mark
// stays until finishEncoding clears it.
void KeyedArchiver::setValue(const QString& key, Node value) {
  m_failed = m_failed || key.contains(QChar(0));
  plist_dict_set_item(m_stack.back(), key.toUtf8().constData(), value);
}

// The returned index becomes a UID in other nodes, so entries must not be moved or removed before
// finishEncoding.
quint64 KeyedArchiver::addObject(Node object) {
  m_objects.push_back(object);
  return m_objects.size() - 1;
}

// Claims an index before the content exists, which puts a container ahead of its children in the
// table. Callers keep the index, not a pointer, because encoding the children can reallocate
// m_objects.
quint64 KeyedArchiver::reserveObject() { return addObject(nullptr); }

// One record is kept per class name, the first in the list. A later call with the same name gets
// the existing record, and its list of bases is not looked at.
quint64 KeyedArchiver::classRecord(const QStringList& classes) {
  const QString name = classes.value(0);
  if (auto it = m_classes.constFind(name); it != m_classes.constEnd()) return *it;
  plist_t record = plist_new_dict();
  plist_t chain = plist_new_array();
  for (const QString& c : classes) plist_array_append_item(chain, newString(c));
  plist_dict_set_item(record, "$classes", chain);
  plist_dict_set_item(record, "$classname", newString(name));
  const quint64 index = addObject(record);
  m_classes.insert(name, index);
  return index;
}

// May append a class record to m_objects. The caller owns the dictionary until it stores it in a
// slot or on m_stack.
plist_t KeyedArchiver::newContainer(const QStringList& classes) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "$class", uid(classRecord(classes)));
  return dict;
}

// Returns the index of the new entry, or 0 for none. Lists, maps and attributed strings recurse,
// and equal values are not merged: each gets its own entry.
quint64 KeyedArchiver::encodeValueObject(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString: {
      const QString text = value.toString();
      m_failed = m_failed || text.contains(QChar(0));
      return addObject(newString(text));
    }
    case QMetaType::QByteArray: {
      const QByteArray data = value.toByteArray();
      // Only a null array means none; an empty one that is not null is still stored, as data of
      // length 0.
      if (data.isNull()) return 0;
      return addObject(plist_new_data(data.constData(), data.size()));
    }
    case QMetaType::Bool:
      return addObject(plist_new_bool(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
      return addObject(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return addObject(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return addObject(plist_new_real(value.toDouble()));
    case QMetaType::QDateTime: {
      const QDateTime date = value.toDateTime();
      if (!date.isValid()) return 0;
      const quint64 index = reserveObject();
      plist_t dict = newContainer({"NSDate", "NSObject"});
      // 2001-01-01 00:00:01.500 UTC is 978307201500 ms, so 978307201.5 - 978307200 stores 1.5.
      // Earlier dates come out negative.
      const double seconds = date.toMSecsSinceEpoch() / 1000.0 - kReferenceDateOffset;
      plist_dict_set_item(dict, "NS.time", plist_new_real(seconds));
      m_objects[index] = dict;
      return index;
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
      const QVariantList items = value.toList();
      const quint64 index = reserveObject();
      plist_t refs = plist_new_array();
      for (const QVariant& item : items)
        plist_array_append_item(refs, uid(encodeValueObject(item)));
      plist_t dict = newContainer({"NSArray", "NSObject"});
      plist_dict_set_item(dict, "NS.objects", refs);
      m_objects[index] = dict;
      return index;
    }
    case QMetaType::QVariantMap: {
      const QVariantMap map = value.toMap();
      const quint64 index = reserveObject();
      plist_t keys = plist_new_array();
      plist_t values = plist_new_array();
      // Keys and values are appended in step: entry i of one list belongs to entry i of the other.
      for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        plist_array_append_item(keys, uid(encodeValueObject(it.key())));
        plist_array_append_item(values, uid(encodeValueObject(it.value())));
      }
      plist_t dict = newContainer({"NSDictionary", "NSObject"});
      plist_dict_set_item(dict, "NS.keys", keys);
      plist_dict_set_item(dict, "NS.objects", values);
      m_objects[index] = dict;
      return index;
    }
    default:
      break;
  }
  if (value.metaType() == QMetaType::fromType<AttributedString>()) {
    const auto text = value.value<AttributedString>();
    const quint64 index = reserveObject();
    plist_t dict = newContainer({"NSAttributedString", "NSObject"});
    plist_dict_set_item(dict, "NSString", uid(encodeValueObject(text.string())));
    if (!text.runs().isEmpty()) {
      // Runs as Foundation's archiver writes them: one attribute dictionary per run and their
      // lengths as (length, dictionary index) pairs of unsigned LEB128 numbers.
      QVariantList dicts;
      QByteArray info;
      // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC
      // 02. The do loop makes 0 take one byte instead of none.
      auto putNumber = [&info](quint64 n) {
        do {
          char byte = n & 0x7F;
          n >>= 7;
          if (n) byte |= char(0x80);
          info.append(byte);
        } while (n);
      };
      // Only lengths are written, and a reader gets each start by adding them up, so the runs have
      // to follow one another from the start of the text. Lengths 5 and 3 give the bytes 05 00 03
      // 01.
      for (const AttributedString::Run& run : text.runs()) {
        putNumber(static_cast<quint64>(run.length));
        putNumber(static_cast<quint64>(dicts.size()));
        dicts.append(run.attributes);
      }
      plist_dict_set_item(dict, "NSAttributes", uid(encodeValueObject(dicts)));
      plist_dict_set_item(dict, "NSAttributeInfo", uid(encodeValueObject(info)));
    }
    m_objects[index] = dict;
    return index;
  }
  // An invalid QVariant or a type not handled above ends here as none, without marking the archive
  // as failed.
  return 0;
}

void KeyedArchiver::encodeObject(const QVariant& value, const QString& key) {
  setValue(key, uid(encodeValueObject(value)));
}

void KeyedArchiver::encodeObject(const QString& key, const QStringList& classes,
                                 const std::function<void(KeyedArchiver&)>& encode) {
  const quint64 index = reserveObject();
  m_stack.push_back(newContainer(classes));
  encode(*this);
  // The finished dictionary moves from the stack to its slot. The pop must come before setValue,
  // or the reference would be written into the object itself and not into the one around it.
  m_objects[index] = m_stack.back();
  m_stack.pop_back();
  setValue(key, uid(index));
}

void KeyedArchiver::encodeData(const QByteArray& value, const QString& key) {
  encodeObject(QVariant(value), key);
}

void KeyedArchiver::encodeBool(bool value, const QString& key) {
  setValue(key, plist_new_bool(value));
}

void KeyedArchiver::encodeInteger(qint64 value, const QString& key) {
  setValue(key, plist_new_uint(static_cast<uint64_t>(value)));
}

void KeyedArchiver::encodeDouble(double value, const QString& key) {
  setValue(key, plist_new_real(value));
}

void KeyedArchiver::encodeSize(const QSizeF& value, const QString& key) {
  setValue(key, newString(pairText(value.width(), value.height())));
}

void KeyedArchiver::encodePoint(const QPointF& value, const QString& key) {
  setValue(key, newString(pairText(value.x(), value.y())));
}

QByteArray KeyedArchiver::finishEncoding() {
  plist_t root = plist_new_dict();
  plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_t objects = plist_new_array();
  // A slot still null becomes an empty dictionary, which keeps the later indexes in line with
  // their UIDs.
  for (Node node : m_objects) plist_array_append_item(objects, node ? node : plist_new_dict());
  // The root owns these nodes from here on; clearing the vector keeps the destructor from freeing
  // them again.
  m_objects.clear();
  plist_dict_set_item(root, "$objects", objects);
  // Call this outside any encode callback, when "$top" is the only dictionary on the stack.
  plist_dict_set_item(root, "$top", m_stack.front());
  m_stack.clear();
  plist_dict_set_item(root, "$version", plist_new_uint(100000));

  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  // libplist stores texts as C strings: one holding U+0000 would come back cut short.
  QByteArray result;
  if (bytes && length > 0 && !m_failed) result = QByteArray(bytes, length);
  if (bytes) plist_to_bin_free(bytes);
  plist_free(root);

  m_failed = false;
  // The remembered class indexes point into the table just given away, so they must go with it.
  m_classes.clear();
  m_objects.push_back(plist_new_string("$null"));
  m_stack.push_back(plist_new_dict());
  return result;
}
