/*
 * Reads a keyed archive, binary or XML, from data that may be malformed. fromData measures the raw
 * bytes, lets libplist parse them, copies the result into Node trees and checks the references in
 * them before it hands out an unarchiver; decoding relies on this and indexes objects without
 * testing again. Unarchivers share one Archive, each looking at one of its objects or, with a
 * negative index, at "$top". Decoded objects are cached in the Archive from const methods without
 * a lock, so unarchivers sharing one must not decode on several threads at once.
 */
#include "platform/archive/KeyedUnarchiver.h"

#include "platform/text/AttributedString.h"

#include <QDateTime>
#include <QRegularExpression>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Seconds between the Unix epoch and Foundation's reference date, 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceDateOffset = 978307200;
// Bounds that keep decoding's recursion shallow whatever the file holds.
constexpr int kMaxNesting = 256;
// Larger than kMaxNesting because it counts across references: objects that are each shallow can
// still form a long chain.
constexpr int kMaxDecodeDepth = 2000;
// libplist copies a binary plist's object each time it is referenced; beyond this many nodes a
// small file of shared objects would expand without end.
constexpr quint64 kMaxExpandedNodes = quint64(1) << 20;

// The bytes 01 2C give 300. size may be at most 8, as more bytes would push the first ones out of
// the result.
quint64 bigEndian(const uchar* bytes, int size) {
  quint64 value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

// libplist hands texts back as C strings: a NUL would cut a text short (and makes libplist 2.2
// abort on a dictionary key), and UTF-16 with an unpaired surrogate comes back empty.
bool textKeepsItsLength(const uchar* text, quint64 room, quint64 length, bool utf16) {
  // The length is compared first, so memchr does not run past the room there is.
  if (!utf16) return length <= room && std::memchr(text, 0, length) == nullptr;
  // length counts 16-bit units here. Halving room, instead of doubling length, cannot overflow: 5
  // bytes of room hold 2 units.
  if (length > room / 2) return false;
  for (quint64 i = 0; i < length; ++i) {
    const auto unit = char16_t(bigEndian(text + 2 * i, 2));
    // A low surrogate met here has no partner, since the step below moves past the second half of
    // a valid pair.
    if (unit == 0 || QChar::isLowSurrogate(unit)) return false;
    if (QChar::isHighSurrogate(unit)) {
      if (i + 1 == length || !QChar::isLowSurrogate(char16_t(bigEndian(text + 2 * (i + 1), 2))))
        return false;
      ++i;
    }
  }
  return true;
}

// libplist's binary parser recurses once per level and copies shared objects, so the object graph
// is measured first: deep nesting, cycles and blow-up through sharing are refused, as is a layout
// whose references point outside the data.
bool binaryPlistWithinBounds(const QByteArray& data) {
  constexpr quint64 kHeader = 8;
  constexpr quint64 kTrailer = 32;
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  const auto size = quint64(data.size());
  if (size < kHeader + kTrailer) return false;
  const uchar* trailer = bytes + size - kTrailer;
  const int offsetSize = trailer[6];
  const int refSize = trailer[7];
  const quint64 count = bigEndian(trailer + 8, 8);
  const quint64 root = bigEndian(trailer + 16, 8);
  const quint64 table = bigEndian(trailer + 24, 8);
  const quint64 end = size - kTrailer;
  // These widths are used as divisors and as byte counts for bigEndian, so they must be from 1 to
  // 8 before anything else is read.
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8) return false;
  // The number of objects is checked by division because count * offsetSize could overflow: with
  // 30 bytes of table and 2-byte offsets, at most 15 objects fit. The table > end test has to come
  // first, or end - table would wrap around. The cap on count also bounds the info vector
  // allocated below.
  if (table < kHeader || table > end || count == 0 || root >= count ||
      count > (end - table) / quint64(offsetSize) || count > kMaxExpandedNodes)
    return false;

  struct Refs {
    const uchar* start = nullptr;
    quint64 count = 0;
  };
  // The references an object holds; only arrays, sets and dictionaries (keys and values) hold any.
  // A text that libplist would hand back cut short is refused here too.
  auto refsOf = [&](quint64 index) -> std::optional<Refs> {
    // Gives nullopt for a malformed object and empty Refs for one that refers to nothing. index
    // must be below count, which the root check and the walk below both see to.
    const quint64 offset = bigEndian(bytes + table + index * quint64(offsetSize), offsetSize);
    // Objects lie between the header and the offset table; an offset elsewhere would have other
    // bytes read as an object.
    if (offset < kHeader || offset >= table) return std::nullopt;
    const int type = bytes[offset] >> 4;
    const bool text = type == 0x5 || type == 0x6 || type == 0x7;
    if (type != 0xA && type != 0xC && type != 0xD && !text) return Refs{};
    quint64 length = bytes[offset] & 0x0F;
    quint64 pos = offset + 1;
    // A low nibble of 0x0F means that the length follows as an integer object. For AF 11 01 2C,
    // 0x11 announces 1 << 1 = 2 bytes, the length is 300, and the references start 4 bytes after
    // the object's own offset.
    if (length == 0x0F) {
      if (pos >= table || bytes[pos] >> 4 != 0x1 || (bytes[pos] & 0x0F) > 3) return std::nullopt;
      const int n = 1 << (bytes[pos] & 0x0F);
      if (table - pos < quint64(1 + n)) return std::nullopt;
      length = bigEndian(bytes + pos + 1, n);
      pos += 1 + n;
    }
    if (text) {
      if (!textKeepsItsLength(bytes + pos, table - pos, length, type == 0x6)) return std::nullopt;
      return Refs{};
    }
    const quint64 room = (table - pos) / quint64(refSize);
    // A dictionary has length keys followed by length values. If the doubled count cannot fit,
    // room + 1 stands in for it, so the next test refuses it without 2 * length overflowing. With
    // a room of 10, length 5 gives 10 and passes, and length 6 gives 11 and fails.
    const quint64 refs = type == 0xD ? (length > room / 2 ? room + 1 : 2 * length) : length;
    if (refs > room) return std::nullopt;
    return Refs{bytes + pos, refs};
  };
  auto ref = [&](const Refs& refs, quint64 i) {
    return bigEndian(refs.start + i * quint64(refSize), refSize);
  };

  // expanded is the number of nodes once shared objects have been copied for each reference, and
  // height the number of levels, the object itself included. A leaf has 1 for both.
  struct Info {
    quint64 expanded = 0;
    int height = 0;
    char state = 0;  // 0 unseen, 1 on the path, 2 measured
  };
  std::vector<Info> info(count);
  // One object on the current path; next is the position of the reference to follow when the walk
  // comes back to it.
  struct Frame {
    quint64 index;
    Refs refs;
    quint64 next;
  };
  std::vector<Frame> path;
  // Fails on a malformed object and when the path grows past kMaxNesting objects.
  auto enter = [&](quint64 index) {
    const auto refs = refsOf(index);
    if (!refs) return false;
    info[index].state = 1;
    path.push_back({index, *refs, 0});
    return path.size() <= size_t(kMaxNesting);
  };
  if (!enter(root)) return false;
  // A depth-first walk with its own stack, since recursion would run into the very depth it is
  // meant to measure.
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next < frame.refs.count) {
      // next moves on before enter is called: enter may reallocate path, after which frame no
      // longer refers to anything valid. The continue below fetches it afresh.
      const quint64 child = ref(frame.refs, frame.next++);
      // A child in state 1 is still on the path, so the reference closes a cycle. One in state 2
      // is skipped, and its measurements are reused.
      if (child >= count || info[child].state == 1) return false;
      if (info[child].state == 0 && !enter(child)) return false;
      continue;
    }
    // All children are measured by now. An array that refers twice to an array of ten strings
    // counts 1 + 11 + 11 = 23, though only the inner one's 11 were walked. Testing after each
    // addition keeps the sum far from overflow.
    Info& self = info[frame.index];
    self.expanded = 1;
    self.height = 1;
    for (quint64 i = 0; i < frame.refs.count; ++i) {
      const Info& child = info[ref(frame.refs, i)];
      self.expanded += child.expanded;
      if (self.expanded > kMaxExpandedNodes) return false;
      self.height = std::max(self.height, child.height + 1);
    }
    // The limit on path alone is not enough: a shared object already measured is not entered
    // again, so a deep one reached later shows up only in height.
    if (self.height > kMaxNesting) return false;
    self.state = 2;
    path.pop_back();
  }
  return true;
}

// libplist's XML parser recurses once per element level: the depth of elements is measured first.
// Comments, CDATA sections, declarations and processing instructions are skipped as the parser
// skips them.
bool xmlPlistWithinBounds(const QByteArray& data) {
  // XML cannot hold U+0000; libplist would end the text there without a word.
  if (data.contains('\0')) return false;
  int depth = 0;
  qsizetype i = 0;
  // Without a terminator i goes to the end of the data, which ends the loop below.
  auto skipPast = [&data, &i](const char* terminator) {
    const qsizetype at = data.indexOf(terminator, i);
    i = at < 0 ? data.size() : at + qsizetype(qstrlen(terminator));
  };
  while ((i = data.indexOf('<', i)) >= 0) {
    const QByteArrayView rest = QByteArrayView(data).sliced(i);
    // Comments and CDATA must be recognised before the general "<!" case, which would stop at the
    // first ">" inside them and count the rest as elements.
    if (rest.startsWith("<!--")) {
      skipPast("-->");
    } else if (rest.startsWith("<![CDATA[")) {
      skipPast("]]>");
    } else if (rest.startsWith("<?")) {
      skipPast("?>");
    } else if (rest.startsWith("<!")) {
      skipPast(">");
    } else if (rest.startsWith("</")) {
      // Held at 0, so that surplus end tags cannot offset the start tags after them.
      depth = std::max(0, depth - 1);
      skipPast(">");
    } else {
      const qsizetype close = data.indexOf('>', i);
      if (close < 0) break;
      // A self-closing element such as <true/> adds no level. close lies after i, so close - 1 is
      // at least the "<" itself.
      if (data[close - 1] != '/' && ++depth > kMaxNesting) return false;
      i = close + 1;
    }
  }
  return true;
}

// Our own copy of a plist node, which lets the libplist tree be freed right after conversion. kind
// says which field counts; real also holds a Date's seconds, and items holds an array's elements
// or a dictionary's values, with items[i] belonging to keys[i].
struct Node {
  enum class Kind { Dict, Array, String, Bool, Int, Real, Data, Date, Uid };
  Kind kind = Kind::Dict;
  QString text;
  QByteArray data;
  qint64 integer = 0;
  double real = 0.0;
  bool boolean = false;
  quint64 uid = 0;
  std::vector<QString> keys;  // of a dictionary, one per item
  std::vector<Node> items;

  // The first of several equal keys wins. The pointer is good only while items is left unchanged.
  const Node* find(const QString& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
  bool isString(const char* value) const {
    return kind == Kind::String && text == QLatin1String(value);
  }
};

// Reverses the archiver's step: 1.5 gives (1.5 + 978307200) * 1000 = 978307201500 ms.
QDateTime dateFromReference(double seconds) {
  const double msecs = (seconds + kReferenceDateOffset) * 1000.0;
  // Checked before rounding because a NaN or a value beyond qint64 has no usable llround result.
  // Such input gives an invalid QDateTime.
  if (!std::isfinite(msecs) || std::fabs(msecs) > 1e17) return {};
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(msecs)));
}

// Copies libplist's tree into ours; false when it nests too deep or holds a kind we do not know.
// In XML, UIDs come as dictionaries {CF$UID: n}.
bool convert(plist_t p, Node& out, int depth, bool xml) {
  // On false, out may be partly filled and has to be thrown away, as fromData does.
  if (!p || depth > kMaxNesting) return false;
  switch (plist_get_node_type(p)) {
    case PLIST_BOOLEAN: {
      uint8_t v = 0;
      plist_get_bool_val(p, &v);
      out.kind = Node::Kind::Bool;
      out.boolean = v != 0;
      return true;
    }
    case PLIST_UINT: {
      uint64_t v = 0;
      plist_get_uint_val(p, &v);
      out.kind = Node::Kind::Int;
      // Keeps the 64 bits as they are, so 2^64 - 1 reads as -1, the reverse of the cast in
      // encodeInteger.
      out.integer = static_cast<qint64>(v);
      return true;
    }
    case PLIST_REAL:
      out.kind = Node::Kind::Real;
      plist_get_real_val(p, &out.real);
      return true;
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(p, &length);
      out.kind = Node::Kind::String;
      out.text = text ? QString::fromUtf8(text, static_cast<qsizetype>(length)) : QString();
      return true;
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(p, &length);
      out.kind = Node::Kind::Data;
      // Begins as empty but not null, which keeps stored data of length 0 apart from none; the
      // archiver takes a null array for none.
      out.data = QByteArray(0, '\0');
      if (bytes && length) out.data = QByteArray(bytes, static_cast<qsizetype>(length));
      return true;
    }
    case PLIST_DATE: {
      int32_t sec = 0;
      int32_t usec = 0;
      plist_get_date_val(p, &sec, &usec);
      out.kind = Node::Kind::Date;
      // Seconds since the reference date, not the Unix epoch; decode passes them to
      // dateFromReference.
      out.real = sec + usec / 1e6;
      return true;
    }
    case PLIST_UID: {
      uint64_t v = 0;
      plist_get_uid_val(p, &v);
      out.kind = Node::Kind::Uid;
      out.uid = v;
      return true;
    }
    case PLIST_ARRAY: {
      out.kind = Node::Kind::Array;
      const uint32_t n = plist_array_get_size(p);
      out.items.resize(n);
      for (uint32_t i = 0; i < n; ++i)
        if (!convert(plist_array_get_item(p, i), out.items[i], depth + 1, xml)) return false;
      return true;
    }
    case PLIST_DICT: {
      out.kind = Node::Kind::Dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(p, &it);
      bool ok = it != nullptr;
      while (ok) {
        char* key = nullptr;
        plist_t value = nullptr;
        // The key is a copy that has to be freed here, while value still belongs to the tree. A
        // null key marks the end.
        plist_dict_next_item(p, it, &key, &value);
        if (!key) break;
        out.keys.push_back(QString::fromUtf8(key));
        free(key);
        out.items.emplace_back();
        ok = convert(value, out.items.back(), depth + 1, xml);
      }
      // The iterator is freed before the test of ok, so that a failed conversion does not leak it.
      free(it);
      if (!ok) return false;
      // {CF$UID: 7} becomes a Uid node with uid 7. Binary plists have UIDs of their own, so there
      // a dictionary with this key stays a dictionary.
      if (xml && out.keys.size() == 1 && out.keys[0] == QLatin1String("CF$UID") &&
          out.items[0].kind == Node::Kind::Int && out.items[0].integer >= 0) {
        const quint64 uid = static_cast<quint64>(out.items[0].integer);
        // uid was read out first because this assignment destroys the item it came from.
        out = Node();
        out.kind = Node::Kind::Uid;
        out.uid = uid;
      }
      return true;
    }
    default:
      return false;
  }
}

// A reference found inside an object and how deep it lies there.
struct Ref {
  quint64 target;
  int depth;
};

// For {NS.objects: [UID 3]} the dictionary is at depth 0, the array at 1 and the reference at 2,
// so refs gets {3, 2} and maxDepth becomes 2. convert has already limited how deep this recursion
// can go.
void collectRefs(const Node& node, int depth, std::vector<Ref>& refs, int& maxDepth) {
  maxDepth = std::max(maxDepth, depth);
  if (node.kind == Node::Kind::Uid) refs.push_back({node.uid, depth});
  for (const Node& item : node.items) collectRefs(item, depth + 1, refs, maxDepth);
}

// Reads what the archiver's pairText writes, with optional spaces: "{100, 20.5}" gives 100 and
// 20.5. Braces are not allowed within a number, so nested forms such as "{{0, 0}, {1, 2}}" do not
// match.
std::optional<std::pair<double, double>> parsePair(const QString& text) {
  static const QRegularExpression pair(
      QStringLiteral(R"(^\s*\{\s*([^,{}\s]+)\s*,\s*([^,{}\s]+)\s*\}\s*$)"));
  const auto match = pair.match(text);
  if (!match.hasMatch()) return std::nullopt;
  bool okA = false;
  bool okB = false;
  const double a = match.captured(1).toDouble(&okA);
  const double b = match.captured(2).toDouble(&okB);
  if (!okA || !okB) return std::nullopt;
  return std::make_pair(a, b);
}

}  // namespace

// top and objects stay unchanged once fromData has filled them. decoded has one slot per object,
// found by the same index as the UID.
struct KeyedUnarchiver::Archive {
  Node top;
  std::vector<Node> objects;
  // Each object is decoded once, as Foundation's decoder does: objects referenced from many
  // places would otherwise be decoded once per path, exponentially often in a hostile file.
  mutable std::vector<std::optional<QVariant>> decoded;

  const Node& current(int object) const { return object < 0 ? top : objects[object]; }

  // What an object holds under key; "$class" names the object's class record, not a value.
  const Node* find(int object, const QString& key) const {
    return key == QLatin1String("$class") ? nullptr : current(object).find(key);
  }
  // The value under key that a typed read converts: none when absent or a stored none.
  const Node* valueFor(int object, const QString& key) const { return resolve(find(object, key)); }

  // The node a value stands for: a reference is followed; none for a reference to "$null".
  const Node* resolve(const Node* node) const {
    // Follows a single reference, and checkReferences has made sure that the index exists. If the
    // object is itself a bare reference, that Uid node comes back, and callers asking for another
    // kind turn it down.
    if (node && node->kind == Node::Kind::Uid)
      return node->uid == 0 ? nullptr : &objects[node->uid];
    return node;
  }

  // The class's own name comes first, then its bases; an empty list means that the node is not an
  // object with a class. A "$classname" missing from the chain is put in front, so
  // classes.value(0) still gives a name when there is no chain.
  QStringList classesOf(const Node& object) const {
    const Node* ref =
        object.kind == Node::Kind::Dict ? object.find(QStringLiteral("$class")) : nullptr;
    const Node* record = ref && ref->kind == Node::Kind::Uid ? resolve(ref) : nullptr;
    if (!record || record->kind != Node::Kind::Dict) return {};
    QStringList classes;
    if (const Node* chain = record->find(QStringLiteral("$classes"));
        chain && chain->kind == Node::Kind::Array) {
      for (const Node& c : chain->items)
        if (c.kind == Node::Kind::String) classes.append(c.text);
    }
    const Node* name = record->find(QStringLiteral("$classname"));
    if (name && name->kind == Node::Kind::String && !classes.contains(name->text))
      classes.prepend(name->text);
    return classes;
  }

  // Tests the whole chain, so a subclass is read like its base: NSMutableArray counts as NSArray
  // if its record lists that. When a known class lacks the fields it needs, control falls through
  // to the later cases and at last to the plain map at the end.
  QVariant decodeClassed(const Node& object, const QStringList& classes) const {
    auto has = [&classes](const char* name) { return classes.contains(QLatin1String(name)); };
    if (has("NSNull")) return {};
    if (has("NSString")) {
      if (const Node* s = resolve(object.find(QStringLiteral("NS.string")))) {
        if (s->kind == Node::Kind::String) return s->text;
        if (s->kind == Node::Kind::Data) return QString::fromUtf8(s->data);
      }
    }
    if (has("NSData")) {
      const Node* d = resolve(object.find(QStringLiteral("NS.data")));
      if (d && d->kind == Node::Kind::Data) return d->data;
    }
    if (has("NSDate")) {
      const Node* t = resolve(object.find(QStringLiteral("NS.time")));
      if (t && (t->kind == Node::Kind::Real || t->kind == Node::Kind::Int))
        return dateFromReference(t->kind == Node::Kind::Real ? t->real : double(t->integer));
    }
    if (has("NSArray") || has("NSSet") || has("NSOrderedSet")) {
      const Node* items = resolve(object.find(QStringLiteral("NS.objects")));
      if (items && items->kind == Node::Kind::Array) return decode(*items);
    }
    if (has("NSDictionary")) {
      const Node* keys = resolve(object.find(QStringLiteral("NS.keys")));
      const Node* values = resolve(object.find(QStringLiteral("NS.objects")));
      // Without equal sizes, keys could not be matched to values by position. Keys are turned into
      // text, so a number 5 becomes "5", and of two keys with equal text the later value stays.
      if (keys && values && keys->kind == Node::Kind::Array && values->kind == Node::Kind::Array &&
          keys->items.size() == values->items.size()) {
        QVariantMap map;
        for (size_t i = 0; i < keys->items.size(); ++i)
          map.insert(decode(keys->items[i]).toString(), decode(values->items[i]));
        return map;
      }
    }
    if (has("NSAttributedString")) {
      if (auto text = decodeAttributed(object)) return QVariant::fromValue(*text);
    }
    QVariantMap map;
    for (size_t i = 0; i < object.keys.size(); ++i)
      if (object.keys[i] != QLatin1String("$class"))
        map.insert(object.keys[i], decode(object.items[i]));
    // Inserted last, so it replaces a stored value that happens to use this key.
    map.insert(QStringLiteral("$classname"), classes.value(0));
    return map;
  }

  // With nullopt, decodeClassed falls back to the plain map, so a broken run list does not lose
  // the object's other values.
  std::optional<AttributedString> decodeAttributed(const Node& object) const {
    const QVariant text = decode(object.find(QStringLiteral("NSString")));
    if (text.typeId() != QMetaType::QString) return std::nullopt;
    const QString string = text.toString();
    const QVariant attributes = decode(object.find(QStringLiteral("NSAttributes")));
    const Node* info = resolve(object.find(QStringLiteral("NSAttributeInfo")));
    QList<AttributedString::Run> runs;
    // A single dictionary instead of a list applies to the whole text.
    if (attributes.typeId() == QMetaType::QVariantMap) {
      runs.append({0, string.size(), attributes.toMap()});
    } else if (attributes.typeId() == QMetaType::QVariantList && info &&
               info->kind == Node::Kind::Data) {
      const QVariantList dicts = attributes.toList();
      const QByteArray& bytes = info->data;
      qsizetype pos = 0;
      auto number = [&bytes, &pos]() -> std::optional<quint64> {
        quint64 n = 0;
        // At most ten bytes are read, with shifts 0 to 63. A number still unfinished then, or cut
        // off by the end of the data, gives nullopt.
        for (int shift = 0; pos < bytes.size() && shift < 64; shift += 7) {
          const auto byte = static_cast<unsigned char>(bytes[pos++]);
          n |= quint64(byte & 0x7F) << shift;
          if (!(byte & 0x80)) return n;
        }
        return std::nullopt;
      };
      qsizetype start = 0;
      // The bytes 05 00 03 01 give a run of 5 from 0 with dictionary 0 and a run of 3 from 5 with
      // dictionary 1.
      while (pos < bytes.size()) {
        const auto length = number();
        const auto index = number();
        // start does not pass the end of the text, because each accepted length fits in what is
        // left; the subtraction therefore stays at 0 or above. Runs may stop short of the end of
        // the text.
        if (!length || !index || *index >= quint64(dicts.size()) ||
            *length > quint64(string.size() - start))
          return std::nullopt;
        runs.append({start, qsizetype(*length), dicts[qsizetype(*index)].toMap()});
        start += qsizetype(*length);
      }
    }
    return AttributedString(string, runs);
  }

  QVariant decode(const Node* node) const { return node ? decode(*node) : QVariant(); }

  QVariant decodeReference(quint64 uid) const {
    if (uid == 0) return {};
    // The reference to the slot survives the recursive decode: decoded is not resized after
    // fromData, and without cycles no inner call reaches this slot. An object that decodes to none
    // fills its slot too and is not decoded again.
    std::optional<QVariant>& slot = decoded[uid];
    if (!slot) slot = decode(objects[uid]);
    return *slot;
  }

  QVariant decode(const Node& node) const {
    switch (node.kind) {
      case Node::Kind::Uid:
        return decodeReference(node.uid);
      case Node::Kind::String:
        return node.text;
      case Node::Kind::Bool:
        return node.boolean;
      case Node::Kind::Int:
        return node.integer;
      case Node::Kind::Real:
        return node.real;
      case Node::Kind::Data:
        return node.data;
      case Node::Kind::Date:
        return dateFromReference(node.real);
      case Node::Kind::Array: {
        QVariantList list;
        list.reserve(qsizetype(node.items.size()));
        for (const Node& item : node.items) list.append(decode(item));
        return list;
      }
      case Node::Kind::Dict: {
        // A dictionary without a class record is plain data and becomes a map with its keys as
        // they are.
        const QStringList classes = classesOf(node);
        if (!classes.isEmpty()) return decodeClassed(node, classes);
        QVariantMap map;
        for (size_t i = 0; i < node.keys.size(); ++i)
          map.insert(node.keys[i], decode(node.items[i]));
        return map;
      }
    }
    return {};
  }

  // Every reference must name an object, none may lead back to itself, and decoding must stay
  // within kMaxDecodeDepth.
  bool checkReferences() const {
    const size_t n = objects.size();
    std::vector<std::vector<Ref>> refs(n);
    std::vector<int> nesting(n, 0);
    for (size_t i = 0; i < n; ++i) collectRefs(objects[i], 0, refs[i], nesting[i]);
    std::vector<Ref> topRefs;
    int topNesting = 0;
    collectRefs(top, 0, topRefs, topNesting);
    // All targets are tested before the search below, which uses them as indexes into state and
    // height.
    for (const Ref& r : topRefs)
      if (r.target >= n) return false;
    for (const auto& list : refs)
      for (const Ref& r : list)
        if (r.target >= n) return false;

    // Iterative depth-first search: 0 unseen, 1 on the path, 2 done.
    std::vector<char> state(n, 0);
    std::vector<int> height(n, 0);
    for (size_t start = 0; start < n; ++start) {
      if (state[start]) continue;
      std::vector<std::pair<size_t, size_t>> path{{start, 0}};
      state[start] = 1;
      while (!path.empty()) {
        // object and next refer into path, so they must not be used after emplace_back; the
        // continue fetches them again.
        auto& [object, next] = path.back();
        if (next < refs[object].size()) {
          const size_t target = refs[object][next++].target;
          if (state[target] == 1) return false;
          if (state[target] == 0) {
            state[target] = 1;
            path.emplace_back(target, 0);
          }
          continue;
        }
        int h = nesting[object];
        // height is the deepest level that decoding reaches from this object. A reference at depth
        // 2 to an object of height 0 gives 2 + 1 + 0 = 3. The targets are finished by now, so
        // their heights are final.
        for (const Ref& r : refs[object]) h = std::max(h, r.depth + 1 + height[r.target]);
        if (h > kMaxDecodeDepth) return false;
        height[object] = h;
        state[object] = 2;
        path.pop_back();
      }
    }
    // "$top" is not in objects, so its own references are measured separately.
    for (const Ref& r : topRefs)
      if (r.depth + 1 + height[r.target] > kMaxDecodeDepth) return false;
    return true;
  }
};

KeyedUnarchiver::KeyedUnarchiver(std::shared_ptr<const Archive> archive, int object)
    : m_archive(std::move(archive)), m_object(object) {}

bool KeyedUnarchiver::plistWithinBounds(const QByteArray& data) {
  // The size limit also makes the casts to uint32_t, which libplist's calls take, lossless.
  if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max()) return false;
  if (plist_is_binary(data.constData(), static_cast<uint32_t>(data.size())))
    return binaryPlistWithinBounds(data);
  return xmlPlistWithinBounds(data);
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::fromData(const QByteArray& data) {
  if (!plistWithinBounds(data)) return std::nullopt;
  // convert needs the format, as only XML writes references as dictionaries.
  const bool binary = plist_is_binary(data.constData(), static_cast<uint32_t>(data.size())) != 0;
  plist_t plist = nullptr;
  plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &plist);
  if (!plist) return std::nullopt;
  Node root;
  const bool converted = convert(plist, root, 0, !binary);
  plist_free(plist);
  if (!converted || root.kind != Node::Kind::Dict) return std::nullopt;

  const Node* archiver = root.find(QStringLiteral("$archiver"));
  const Node* version = root.find(QStringLiteral("$version"));
  const Node* top = root.find(QStringLiteral("$top"));
  const Node* objects = root.find(QStringLiteral("$objects"));
  if (!archiver || !archiver->isString("NSKeyedArchiver")) return std::nullopt;
  if (version && version->kind != Node::Kind::Int) return std::nullopt;
  if (!top || top->kind != Node::Kind::Dict) return std::nullopt;
  // Entry 0 has to be "$null" because decoding treats UID 0 as none without looking at the entry.
  if (!objects || objects->kind != Node::Kind::Array || objects->items.empty() ||
      !objects->items[0].isString("$null"))
    return std::nullopt;
  // An unarchiver keeps its object's index as an int, so larger tables could not be addressed.
  if (objects->items.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;

  auto archive = std::make_shared<Archive>();
  // root is a local that is not const, so moving out of it through these pointers is allowed; it
  // spares copying whole trees.
  archive->top = std::move(const_cast<Node&>(*top));
  archive->objects = std::move(const_cast<Node&>(*objects).items);
  archive->decoded.resize(archive->objects.size());
  // Must pass before anything is decoded: resolve and decodeReference index objects unchecked, and
  // a cycle would make decode recurse without end.
  if (!archive->checkReferences()) return std::nullopt;
  return KeyedUnarchiver(std::move(archive), -1);
}

// Also true for a stored none, for which the typed reads give nullopt.
bool KeyedUnarchiver::containsValueForKey(const QString& key) const {
  return m_archive->find(m_object, key) != nullptr;
}

// An absent key and a stored none both give an invalid QVariant.
QVariant KeyedUnarchiver::decodeObject(const QString& key) const {
  return m_archive->decode(m_archive->find(m_object, key));
}

// Numbers count as true unless they are zero; a text such as "YES" is not converted and gives
// nullopt.
std::optional<bool> KeyedUnarchiver::decodeBool(const QString& key) const {
  const Node* node = m_archive->valueFor(m_object, key);
  if (!node) return std::nullopt;
  switch (node->kind) {
    case Node::Kind::Bool:
      return node->boolean;
    case Node::Kind::Int:
      return node->integer != 0;
    case Node::Kind::Real:
      return node->real != 0.0;
    default:
      return std::nullopt;
  }
}

std::optional<qint64> KeyedUnarchiver::decodeInteger(const QString& key) const {
  const Node* node = m_archive->valueFor(m_object, key);
  if (!node) return std::nullopt;
  switch (node->kind) {
    case Node::Kind::Bool:
      return node->boolean ? 1 : 0;
    case Node::Kind::Int:
      return node->integer;
    case Node::Kind::Real:
      // -2^63 and 2^63 are exact doubles; only values strictly inside fit.
      if (!std::isfinite(node->real) || node->real < -9223372036854775808.0 ||
          node->real >= 9223372036854775808.0)
        return std::nullopt;
      // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
      return static_cast<qint64>(node->real);
    default:
      return std::nullopt;
  }
}

std::optional<double> KeyedUnarchiver::decodeDouble(const QString& key) const {
  const Node* node = m_archive->valueFor(m_object, key);
  if (!node) return std::nullopt;
  switch (node->kind) {
    case Node::Kind::Bool:
      return node->boolean ? 1.0 : 0.0;
    case Node::Kind::Int:
      // Integers beyond 2^53 may be rounded here.
      return static_cast<double>(node->integer);
    case Node::Kind::Real:
      return node->real;
    default:
      return std::nullopt;
  }
}

// Goes through decodeObject, so it also accepts an NSString stored as an object with a class,
// which valueFor would give as a dictionary.
std::optional<QString> KeyedUnarchiver::decodeString(const QString& key) const {
  const QVariant value = decodeObject(key);
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

std::optional<QByteArray> KeyedUnarchiver::decodeData(const QString& key) const {
  const QVariant value = decodeObject(key);
  if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
  return value.toByteArray();
}

std::optional<QSizeF> KeyedUnarchiver::decodeSize(const QString& key) const {
  const auto text = decodeString(key);
  const auto pair = text ? parsePair(*text) : std::nullopt;
  if (!pair) return std::nullopt;
  return QSizeF(pair->first, pair->second);
}

std::optional<QPointF> KeyedUnarchiver::decodePoint(const QString& key) const {
  const auto text = decodeString(key);
  const auto pair = text ? parsePair(*text) : std::nullopt;
  if (!pair) return std::nullopt;
  return QPointF(pair->first, pair->second);
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::decoderForObject(const QString& key,
                                                                 const QString& className) const {
  const Node* ref = m_archive->find(m_object, key);
  // Only a reference to an object can be opened; a dictionary stored in place has no index to
  // keep.
  if (!ref || ref->kind != Node::Kind::Uid || ref->uid == 0) return std::nullopt;
  const Node& object = m_archive->objects[ref->uid];
  // className may name a base as well as the object's own class, since the whole chain is
  // searched.
  if (!m_archive->classesOf(object).contains(className)) return std::nullopt;
  // The new unarchiver shares ownership of the archive, so it may outlive this one.
  return KeyedUnarchiver(m_archive, static_cast<int>(ref->uid));
}

// Empty for the unarchiver that looks at "$top", which is not an entry of objects.
QStringList KeyedUnarchiver::classes() const {
  return m_object < 0 ? QStringList() : m_archive->classesOf(m_archive->objects[m_object]);
}
