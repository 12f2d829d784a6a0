/*
 * Checks the keyed archiver and unarchiver against each other, against libplist's own view of the
 * bytes and against stored fixtures, then feeds the unarchiver damaged, deep or exploding input.
 * sampleArchive() is the common good input, while arrayChain(), nestedXml() and sharedLists()
 * build the extreme shapes. A bad file has to make fromData() return nothing as a whole, whereas a
 * value of the wrong kind may cost only its own key.
 */
#include "BinaryPlist.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "platform/text/AttributedString.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// EXPECT_TRUE is used because ASSERT_TRUE needs a void function, so an unreadable fixture fails
// the test but still returns an empty array. Without the expectation, the refusal tests would pass
// on that empty array, since empty data is refused too.
QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(VORN_TEST_DATA "/archive/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

const QStringList kThing = {"Thing", "NSObject"};

QByteArray sampleArchive() {
  KeyedArchiver archiver;
  archiver.encodeObject("root", kThing, [](KeyedArchiver& c) {
    c.encodeString("caf\u00e9 \U0001F600", "text");
    c.encodeString("", "empty");
    c.encodeData(QByteArray("\x00\x01\xff", 3), "data");
    c.encodeData(QByteArray(), "none");
    // Empty but not null, unlike the array stored under "none". The reader has to keep the two
    // apart: no value there, a valid array of zero bytes here.
    c.encodeData(QByteArray(0, '\0'), "emptyData");
    c.encodeBool(false, "flag");
    c.encodeInteger(-5, "negative");
    c.encodeInteger(std::numeric_limits<qint64>::max(), "big");
    c.encodeDouble(0.1, "real");
    c.encodeSize(QSizeF(12.5, -3), "size");
    // 2e20 is beyond the range of qint64, so a coordinate that passed through an integer on the
    // way would not survive.
    c.encodePoint(QPointF(0.1, 2e20), "point");
    c.encodeObject(QVariantList{"a", 2, QVariant()}, "list");
    c.encodeObject(QVariantMap{{"k", "v"}, {"n", 1.5}}, "map");
    c.encodeObject(QDateTime::fromMSecsSinceEpoch(1766000000123), "date");
    // The runs are start and length: 0 + 4 covers "bold" and 4 + 6 the rest, up to the text's ten
    // characters.
    c.encodeObject(QVariant::fromValue(
                       AttributedString("bold plain", {{0, 4, {{"NSFont", "Bold"}}}, {4, 6, {}}})),
                   "attributed");
    c.encodeObject("child", {"Child", "Thing", "NSObject"},
                   [](KeyedArchiver& inner) { inner.encodeInteger(3, "depth"); });
  });
  return archiver.finishEncoding();
}

// A binary plist of nested arrays: each of the levels holds width references to the next, the
// last is empty. Small as a file, deep or (with width 2) exponentially large as a tree.
QByteArray arrayChain(int levels, int width) {
  // Appends the low size bytes of value, highest first: 27 in four bytes becomes 00 00 00 1B.
  auto bigEndian = [](QByteArray& out, quint64 value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) out.append(char(value >> shift));
  };
  QByteArray data("bplist00");
  QList<quint64> offsets;
  for (int i = 0; i < levels; ++i) {
    offsets.append(quint64(data.size()));
    const int n = i + 1 < levels ? width : 0;
    // The low four bits of an array marker hold its count, and 15 there announces a separate
    // count, so width must stay below 15.
    data.append(char(0xA0 | n));
    for (int k = 0; k < n; ++k) bigEndian(data, quint64(i + 1), 4);
  }
  // With 3 levels of width 2 the arrays start at 8, 17 and 26 (one marker and two 4-byte
  // references each, the last a bare marker), so the table starts at 27.
  const quint64 table = quint64(data.size());
  for (quint64 offset : offsets) bigEndian(data, offset, 4);
  // The 32-byte trailer starts here: six zero bytes, the sizes of an offset and of a reference,
  // then the object count, the top object's index and the table's position.
  data.append(QByteArray(6, '\0'));
  data.append(char(4));
  data.append(char(4));
  bigEndian(data, quint64(levels), 8);
  bigEndian(data, 0, 8);
  bigEndian(data, table, 8);
  return data;
}

// The closing tag inside the XML comment is a trap for a depth check that scans for tags: counted
// as real, it would put the depth one level off.
QByteArray nestedXml(int levels) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- </array> --><plist version=\"1.0\">" +
         QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels) +
         "</plist>\n";
}

// A keyed archive whose root's "items" is a list of levels lists, each holding the next twice.
QByteArray sharedLists(int levels) {
  auto classRecord = [](const char* name) {
    plist_t record = plist_new_dict();
    plist_dict_set_item(record, "$classname", plist_new_string(name));
    plist_t chain = plist_new_array();
    plist_array_append_item(chain, plist_new_string(name));
    plist_array_append_item(chain, plist_new_string("NSObject"));
    plist_dict_set_item(record, "$classes", chain);
    return record;
  };
  // These indexes must match the order of the appends below: 0 is "$null", 1 the root, 2 its
  // class, 3 a filler and 4 the first list. With 60 levels the lists take 4 to 63, the leaf 64 and
  // the list class 65.
  const uint64_t first = 4;
  const uint64_t leaf = first + uint64_t(levels);
  const uint64_t listClass = leaf + 1;
  plist_t objects = plist_new_array();
  plist_array_append_item(objects, plist_new_string("$null"));
  plist_t root = plist_new_dict();
  plist_dict_set_item(root, "$class", plist_new_uid(2));
  plist_dict_set_item(root, "items", plist_new_uid(first));
  plist_array_append_item(objects, root);
  plist_array_append_item(objects, classRecord("Thing"));
  plist_array_append_item(objects, plist_new_string("unused"));
  for (uint64_t i = first; i < leaf; ++i) {
    plist_t list = plist_new_dict();
    plist_dict_set_item(list, "$class", plist_new_uid(listClass));
    plist_t refs = plist_new_array();
    // Two separate reference nodes to the same index, because a libplist node can sit in only one
    // container. The last list refers to the leaf, so the number of paths to it doubles with each
    // level.
    plist_array_append_item(refs, plist_new_uid(i + 1));
    plist_array_append_item(refs, plist_new_uid(i + 1));
    plist_dict_set_item(list, "NS.objects", refs);
    plist_array_append_item(objects, list);
  }
  plist_array_append_item(objects, plist_new_string("leaf"));
  plist_array_append_item(objects, classRecord("NSArray"));
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(1));
  plist_t archive = plist_new_dict();
  plist_dict_set_item(archive, "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_dict_set_item(archive, "$version", plist_new_uint(100000));
  plist_dict_set_item(archive, "$top", top);
  plist_dict_set_item(archive, "$objects", objects);
  return binaryPlist(archive);
}

}  // namespace

TEST(KeyedArchive, EveryKindComesBack) {
  const auto top = KeyedUnarchiver::fromData(sampleArchive());
  ASSERT_TRUE(top);
  const auto c = top->decoderForObject("root", "Thing");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->classes(), kThing);

  EXPECT_EQ(c->decodeString("text"), "caf\u00e9 \U0001F600");
  EXPECT_EQ(c->decodeString("empty"), "");
  EXPECT_EQ(c->decodeData("data"), QByteArray("\x00\x01\xff", 3));
  EXPECT_FALSE(c->decodeData("text"));
  // A stored none still counts as a key that is present; only decoding it gives an invalid
  // variant, the same answer as for an absent key.
  EXPECT_TRUE(c->containsValueForKey("none"));
  EXPECT_FALSE(c->decodeObject("none").isValid());
  const QVariant emptyData = c->decodeObject("emptyData");
  EXPECT_EQ(emptyData.typeId(), QMetaType::QByteArray);
  EXPECT_FALSE(emptyData.toByteArray().isNull());
  EXPECT_EQ(c->decodeBool("flag"), false);
  EXPECT_EQ(c->decodeInteger("negative"), -5);
  EXPECT_EQ(c->decodeInteger("big"), std::numeric_limits<qint64>::max());
  EXPECT_EQ(c->decodeDouble("real"), 0.1);
  EXPECT_EQ(c->decodeSize("size"), QSizeF(12.5, -3));
  EXPECT_EQ(c->decodePoint("point"), QPointF(0.1, 2e20));
  // The invalid variant has to keep its place at the end of the list instead of being dropped, and
  // the int 2 is expected as a qint64.
  EXPECT_EQ(c->decodeObject("list").toList(), (QVariantList{"a", qint64(2), QVariant()}));
  EXPECT_EQ(c->decodeObject("map").toMap(), (QVariantMap{{"k", "v"}, {"n", 1.5}}));
  EXPECT_EQ(c->decodeObject("date").toDateTime().toMSecsSinceEpoch(), 1766000000123);
  const QVariant attributed = c->decodeObject("attributed");
  ASSERT_EQ(attributed.metaType(), QMetaType::fromType<AttributedString>());
  EXPECT_EQ(attributed.value<AttributedString>(),
            AttributedString("bold plain", {{0, 4, {{"NSFont", "Bold"}}}, {4, 6, {}}}));

  // A Child passes as a Thing because its stored class chain names Thing. "Other" is not in that
  // chain, and a plain text has no class to match, so both get no decoder.
  const auto child = c->decoderForObject("child", "Thing");
  ASSERT_TRUE(child);
  EXPECT_EQ(child->decodeInteger("depth"), 3);
  EXPECT_FALSE(c->decoderForObject("child", "Other"));
  EXPECT_FALSE(c->decoderForObject("text", "Thing"));

  EXPECT_FALSE(c->containsValueForKey("absent"));
  // "$class" is the archive's own bookkeeping inside the object and must not show up as a key that
  // the caller encoded.
  EXPECT_FALSE(c->containsValueForKey("$class"));
  EXPECT_FALSE(c->decodeBool("absent"));
  EXPECT_FALSE(c->decodeObject("absent").isValid());
}

// Reads the bytes with libplist instead of KeyedUnarchiver, so an error shared by writer and
// reader cannot hide. It follows the references from "$top" to the root object and from there to
// its class record.
TEST(KeyedArchive, LayoutIsThePlatformArchivers) {
  const QByteArray bytes = sampleArchive();
  ASSERT_TRUE(bytes.startsWith("bplist00"));
  plist_t root = nullptr;
  plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
  ASSERT_TRUE(root);
  char* archiver = nullptr;
  plist_get_string_val(plist_dict_get_item(root, "$archiver"), &archiver);
  EXPECT_STREQ(archiver, "NSKeyedArchiver");
  // plist_get_string_val hands out a copy that the caller frees, whereas the nodes fetched along
  // the way belong to root and go with it at the end.
  free(archiver);
  uint64_t version = 0;
  plist_get_uint_val(plist_dict_get_item(root, "$version"), &version);
  EXPECT_EQ(version, 100000u);
  plist_t objects = plist_dict_get_item(root, "$objects");
  char* null = nullptr;
  plist_get_string_val(plist_array_get_item(objects, 0), &null);
  EXPECT_STREQ(null, "$null");
  free(null);

  uint64_t rootIndex = 0;
  plist_get_uid_val(plist_dict_get_item(plist_dict_get_item(root, "$top"), "root"), &rootIndex);
  plist_t object = plist_array_get_item(objects, uint32_t(rootIndex));
  uint64_t classIndex = 0;
  plist_get_uid_val(plist_dict_get_item(object, "$class"), &classIndex);
  plist_t record = plist_array_get_item(objects, uint32_t(classIndex));
  char* name = nullptr;
  plist_get_string_val(plist_dict_get_item(record, "$classname"), &name);
  EXPECT_STREQ(name, "Thing");
  free(name);
  EXPECT_EQ(plist_array_get_size(plist_dict_get_item(record, "$classes")), 2u);
  // Flags and numbers sit in the object itself, a stored none is a reference to "$null".
  EXPECT_TRUE(PLIST_IS_BOOLEAN(plist_dict_get_item(object, "flag")));
  EXPECT_TRUE(PLIST_IS_REAL(plist_dict_get_item(object, "real")));
  // Starts at a value that is not expected, so a missing or non-reference node, which leaves it
  // untouched, fails the check for index 0.
  uint64_t none = 99;
  plist_get_uid_val(plist_dict_get_item(object, "none"), &none);
  EXPECT_EQ(none, 0u);
  plist_free(root);
}

TEST(KeyedArchive, ReadsAnotherWritersArchiveInBothForms) {
  for (const char* name : {"good_binary.plist", "good_xml.plist"}) {
    SCOPED_TRACE(name);
    const auto top = KeyedUnarchiver::fromData(fixture(name));
    ASSERT_TRUE(top);
    const auto thing = top->decoderForObject("root", "Thing");
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->decodeString("name"), "a thing");
    EXPECT_EQ(thing->decodeInteger("count"), 7);
    EXPECT_EQ(thing->decodeBool("on"), true);
    EXPECT_EQ(thing->decodeObject("items").toList(), (QVariantList{"a thing", QVariant()}));
  }
}

TEST(KeyedArchive, RefusesHostileFilesAsAWhole) {
  for (const char* name : {"not_a_plist.plist", "not_keyed.plist", "other_archiver.plist",
                           "no_null_first.plist", "dangling_uid.plist", "cyclic_uid.plist",
                           "self_uid.plist", "truncated.plist", "self_array.plist"}) {
    EXPECT_FALSE(KeyedUnarchiver::fromData(fixture(name))) << name;
  }
  EXPECT_FALSE(KeyedUnarchiver::fromData(QByteArray()));
}

// A binary plist is found through the trailer in its last 32 bytes, so cutting even one byte
// shifts the trailer's fields. Length 0 is covered as well.
TEST(KeyedArchive, EveryTruncationIsRefused) {
  const QByteArray bytes = sampleArchive();
  for (qsizetype n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(KeyedUnarchiver::fromData(bytes.left(n))) << "length " << n;
}

TEST(KeyedArchive, ChainsTooDeepToDecodeAreRefused) {
  KeyedArchiver archiver;
  // A std::function, because the lambda calls itself by name. The objects end up side by side in
  // the flat "$objects" array and form a chain only by reference, so a limit on plist nesting
  // alone would not notice the depth.
  std::function<void(KeyedArchiver&, int)> nest = [&](KeyedArchiver& c, int depth) {
    if (depth == 0) return;
    c.encodeObject("next", kThing, [&](KeyedArchiver& inner) { nest(inner, depth - 1); });
  };
  nest(archiver, 3000);
  EXPECT_FALSE(KeyedUnarchiver::fromData(archiver.finishEncoding()));

  // The same archiver serves again: if finishEncoding() left any of the 3000 levels behind, this
  // acceptable chain could be refused too.
  nest(archiver, 100);
  EXPECT_TRUE(KeyedUnarchiver::fromData(archiver.finishEncoding()));
}

TEST(KeyedArchive, AnotherKindConcernsItsKeyAlone) {
  KeyedArchiver archiver;
  // These keys go straight to the top level without a root object, so they are read from the
  // decoder that fromData() returns.
  archiver.encodeString("text", "s");
  archiver.encodeData(QByteArray("d"), "d");
  // Looks like a pair, but its second part is no number; decodeSize() has to give no value rather
  // than half a size.
  archiver.encodeString("{1, x}", "badPair");
  archiver.encodeInteger(1, "one");
  archiver.encodeDouble(std::nan(""), "nan");
  archiver.encodeDouble(1e300, "huge");
  const auto c = KeyedUnarchiver::fromData(archiver.finishEncoding());
  ASSERT_TRUE(c);
  for (const char* key : {"s", "d"}) {
    EXPECT_TRUE(c->containsValueForKey(key));
    EXPECT_FALSE(c->decodeBool(key)) << key;
    EXPECT_FALSE(c->decodeInteger(key)) << key;
    EXPECT_FALSE(c->decodeDouble(key)) << key;
    EXPECT_FALSE(c->decodeSize(key)) << key;
    EXPECT_FALSE(c->decodePoint(key)) << key;
  }
  EXPECT_FALSE(c->decodeString("d"));
  EXPECT_FALSE(c->decodeSize("badPair"));
  EXPECT_FALSE(c->decodeString("one"));
  EXPECT_EQ(c->decodeObject("one").toLongLong(), 1);
  // Numbers convert among themselves, as Foundation's decoder does.
  EXPECT_EQ(c->decodeBool("one"), true);
  EXPECT_EQ(c->decodeDouble("one"), 1.0);
  EXPECT_TRUE(std::isnan(*c->decodeDouble("nan")));
  // Converting NaN or 1e300 to a 64-bit integer is undefined behaviour in C++, so the decoder has
  // to check the range first and give no value.
  EXPECT_FALSE(c->decodeInteger("nan"));
  EXPECT_FALSE(c->decodeInteger("huge"));
}

TEST(KeyedArchive, PlistsThatWouldExhaustTheParserAreRefused) {
  // Each of these overflows libplist's stack or expands beyond memory when parsed unchecked.
  const struct {
    const char* what;
    QByteArray data;
  } hostile[] = {
      {"binary nested 200000 deep", arrayChain(200000, 1)},
      {"XML nested 200000 deep", nestedXml(200000)},
      {"binary objects shared 2^40 times", arrayChain(41, 2)},
      {"binary nested 300 deep", arrayChain(300, 1)},
      {"XML nested 300 deep", nestedXml(300)},
  };
  // Both calls are needed: the first shows that the check itself refuses the data, the second that
  // fromData() applies it before libplist parses anything.
  for (const auto& c : hostile) {
    EXPECT_FALSE(KeyedUnarchiver::plistWithinBounds(c.data)) << c.what;
    EXPECT_FALSE(KeyedUnarchiver::fromData(c.data)) << c.what;
  }
  // The accepted side of the limits: nesting of 100 passes where 300 is refused, and twelve levels
  // of width 2 expand to only 4095 arrays.
  for (const QByteArray& fine : {arrayChain(100, 1), arrayChain(12, 2), nestedXml(100),
                                 sampleArchive(), fixture("good_xml.plist")})
    EXPECT_TRUE(KeyedUnarchiver::plistWithinBounds(fine));
}

TEST(KeyedArchive, AnObjectReferencedFromManyPlacesIsDecodedOnce) {
  // 2^60 paths lead to the leaf; decoding each path anew would never end.
  const auto top = KeyedUnarchiver::fromData(sharedLists(60));
  ASSERT_TRUE(top);
  const auto thing = top->decoderForObject("root", "Thing");
  ASSERT_TRUE(thing);
  EXPECT_FALSE(thing->decodeString("items"));
  QVariant level = thing->decodeObject("items");
  for (int i = 0; i < 60; ++i) {
    const QVariantList list = level.toList();
    ASSERT_EQ(list.size(), 2) << "level " << i;
    // Quick only while both entries share one list's storage, which QList's comparison recognises
    // at once. Separately decoded copies would be compared element by element down every path.
    EXPECT_EQ(list[1], list[0]);
    level = list[0];
  }
  EXPECT_EQ(level, QVariant("leaf"));
}

TEST(KeyedArchive, TextsThatLibplistWouldCutShortAreRefused) {
  // The fixture's only key is the UTF-16 text "\0": libplist 2.2 aborts on such a key.
  const QByteArray nulKey = fixture("key_utf16_nul.plist");
  // Swaps the key's single UTF-16 unit at byte 12 for another of two bytes, so the file's length
  // and offsets stay valid and the key alone decides the outcome.
  auto withKeyUnit = [&nulKey](const char* unit) {
    QByteArray data = nulKey;
    data.replace(0x0c, 2, QByteArray::fromHex(unit));
    return data;
  };
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "k", plist_new_string("aXb"));
  QByteArray asciiNul = binaryPlist(dict);
  // plist_new_string takes a C string and cannot hold a NUL, so the X is overwritten in the
  // finished bytes, where the recorded length still says three.
  asciiNul[asciiNul.indexOf("aXb") + 1] = '\0';
  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"UTF-16 key holding U+0000", nulKey},
      {"UTF-16 key of a lone high surrogate", withKeyUnit("d800")},
      {"UTF-16 key of a lone low surrogate", withKeyUnit("dc00")},
      {"ASCII string holding NUL", asciiNul},
      {"XML holding NUL", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a" +
                              QByteArray(1, '\0') + "b</key><true/></dict></plist>"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(KeyedUnarchiver::plistWithinBounds(c.data)) << c.what;
    EXPECT_FALSE(KeyedUnarchiver::fromData(c.data)) << c.what;
  }
  // The control case: the same patch with the letter A passes, so the refusals above come from the
  // units and not from the patching.
  EXPECT_TRUE(KeyedUnarchiver::plistWithinBounds(withKeyUnit("0041")));
}

TEST(KeyedArchive, AnArchiveThatCannotHoldItsTextsIsNotWritten) {
  // libplist keeps texts as C strings: written, these would come back cut short.
  KeyedArchiver archiver;
  // The explicit length keeps the NUL and the b; without it the text would end after the a.
  archiver.encodeString(QString::fromLatin1("a\0b", 3), "text");
  EXPECT_TRUE(archiver.finishEncoding().isNull());
  // A key is held to the same rule as a text, although its value here is harmless.
  archiver.encodeBool(true, QString::fromLatin1("k\0y", 3));
  EXPECT_TRUE(archiver.finishEncoding().isNull());
  // The archiver is whole again afterwards.
  archiver.encodeString("fine", "text");
  const auto c = KeyedUnarchiver::fromData(archiver.finishEncoding());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->decodeString("text"), "fine");
}
