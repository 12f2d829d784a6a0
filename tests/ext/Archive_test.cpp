/*
 * Writes one archive with a value of each kind and reads it back through the keyed readers, each
 * of which takes a placeholder and sets a `found` flag. The tests separate three outcomes: the key
 * is absent, the key is there but its value is refused, and the value is used. `found` tells only
 * of the key, so it can be true while the placeholder is returned. Every test builds its own
 * unarchiver through sample(), so none depends on another.
 */
#include "ext/Archive.h"
#include "platform/archive/KeyedArchiver.h"

#include <gtest/gtest.h>

using namespace KTStrLib;

namespace {

// The top level of an archive holding one value of each kind, and a few texts.
KeyedUnarchiver sample() {
  // Key names tell the tests what is stored: " ", "   " and "\t" are there to show which kinds of
  // blank text a reader refuses, and false and 0.0 to show that such values are not taken for
  // missing ones.
  KeyedArchiver a;
  a.encodeString("", "empty");
  a.encodeString(" ", "space");
  a.encodeString("   ", "spaces");
  a.encodeString("\t", "tab");
  a.encodeString(" a ", "spaceLetter");
  a.encodeObject(QVariant::fromValue(AttributedString("")), "attrEmpty");
  a.encodeObject(QVariant::fromValue(AttributedString("  ")), "attrSpaces");
  a.encodeBool(false, "no");
  a.encodeDouble(0.0, "zero");
  a.encodeInteger(-7, "int");
  a.encodeSize(QSizeF(3, 4), "size");
  a.encodePoint(QPointF(-1, 2.5), "point");
  a.encodeObject(QVariantList{"x"}, "list");
  a.encodeObject(QVariantMap{{"k", 1}}, "dict");
  a.encodeData(QByteArray("bytes"), "data");
  a.encodeData(QByteArray(), "noData");
  // A complete archive stored as plain bytes inside the outer one, for the reader that unpacks a
  // second level. "notNested" is its counterpart, bytes that cannot be unpacked.
  KeyedArchiver nested;
  nested.encodeString("inside", "root");
  a.encodeData(nested.finishEncoding(), "nested");
  a.encodeData(QByteArray("not an archive"), "notNested");
  return *KeyedUnarchiver::fromData(a.finishEncoding());
}

}  // namespace

TEST(ArchiveReaders, MissingKeyGivesThePlaceholderForEveryMember) {
  const KeyedUnarchiver c = sample();
  // Set to true before the call, and again before each later one, so that a false afterwards must
  // have been written by the reader.
  bool found = true;
  QString placeholder = "dflt";
  QString text = decodeStringWithKey(c, "absent", placeholder, false, found);
  EXPECT_FALSE(found);
  // Changing the returned text must leave the caller's placeholder alone.
  text[0] = 'X';
  EXPECT_EQ(placeholder, "dflt");

  found = true;
  EXPECT_EQ(decodeAttributedStringWithKey(c, "absent", "p", true, found), AttributedString("p"));
  EXPECT_FALSE(found);
  found = true;
  EXPECT_EQ(decodeIntegerWithKey(c, "absent", 42, found), 42);
  EXPECT_FALSE(found);
  found = true;
  EXPECT_TRUE(decodeBooleanWithKey(c, "absent", true, found));
  EXPECT_FALSE(found);
  found = true;
  EXPECT_EQ(decodeDoubleWithKey(c, "absent", 5.0, found), 5.0);
  EXPECT_FALSE(found);
  found = true;
  EXPECT_EQ(decodeSizeWithKey(c, "absent", QSizeF(1, 2), found), QSizeF(1, 2));
  EXPECT_FALSE(found);
  found = true;
  EXPECT_EQ(decodePointWithKey(c, "absent", QPointF(1, 2), found), QPointF(1, 2));
  EXPECT_FALSE(found);
  // These four readers share one signature, with QVariant for both placeholder and result, which
  // is what lets a single list of function pointers hold them.
  for (auto reader : {decodeArrayWithKey, decodeDictionaryWithKey, decodeDataWithKey,
                      decodeArchivedStringWithKey}) {
    found = true;
    EXPECT_EQ(reader(c, "absent", QVariant("p"), found), QVariant("p"));
    EXPECT_FALSE(found);
  }
  found = true;
  // An invalid placeholder comes back as it is, not replaced by an empty value.
  EXPECT_FALSE(decodeDataWithKey(c, "absent", QVariant(), found).isValid());
  EXPECT_FALSE(found);
}

TEST(ArchiveReaders, TextReaderRefusesBlankOnlyWhenEmptyIsNotAllowed) {
  const KeyedUnarchiver c = sample();
  // Blank means empty or made of spaces only: a tab passes even when empty text is not allowed,
  // and " a " keeps its outer spaces, so nothing is trimmed. Values that are not text give the
  // placeholder whatever allowEmpty says.
  struct Case {
    const char* key;
    bool allowEmpty;
    QString expected;
  } cases[] = {
      {"empty", true, ""},           {"empty", false, "P"},   {"space", false, "P"},
      {"spaces", false, "P"},        {"spaces", true, "   "}, {"tab", false, "\t"},
      {"spaceLetter", false, " a "}, {"int", true, "P"},      {"data", false, "P"},
      {"noData", true, "P"},
  };
  for (const Case& k : cases) {
    bool found = false;
    EXPECT_EQ(decodeStringWithKey(c, k.key, "P", k.allowEmpty, found), k.expected) << k.key;
    // True also in the rows that give "P": the key exists, although its value was refused.
    EXPECT_TRUE(found) << k.key;
  }
}

TEST(ArchiveReaders, AttributedReaderRefusesOnlyLengthZero) {
  const KeyedUnarchiver c = sample();
  bool found = false;
  EXPECT_EQ(decodeAttributedStringWithKey(c, "attrEmpty", "P", false, found),
            AttributedString("P"));
  EXPECT_TRUE(found);
  EXPECT_EQ(decodeAttributedStringWithKey(c, "attrEmpty", "P", true, found), AttributedString(""));
  // Unlike the plain text reader, this one accepts a text of spaces alone, since its length is not
  // zero.
  EXPECT_EQ(decodeAttributedStringWithKey(c, "attrSpaces", "P", false, found),
            AttributedString("  "));
  // Plain text stored under the key is accepted too and comes back as an attributed string.
  EXPECT_EQ(decodeAttributedStringWithKey(c, "space", "P", false, found), AttributedString(" "));
  EXPECT_EQ(decodeAttributedStringWithKey(c, "int", "P", false, found), AttributedString("P"));
  EXPECT_TRUE(found);
}

TEST(ArchiveReaders, StoredValuesWinOverThePlaceholder) {
  const KeyedUnarchiver c = sample();
  bool found = false;
  // The placeholder is the opposite of the stored value, so a reader that took false for missing
  // would answer true here; 0.0 against 5.0 does the same for numbers.
  EXPECT_FALSE(decodeBooleanWithKey(c, "no", true, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(decodeDoubleWithKey(c, "zero", 5.0, found), 0.0);
  EXPECT_EQ(decodeIntegerWithKey(c, "int", 0, found), -7);
  EXPECT_EQ(decodeSizeWithKey(c, "size", QSizeF(), found), QSizeF(3, 4));
  EXPECT_EQ(decodePointWithKey(c, "point", QPointF(), found), QPointF(-1, 2.5));
  EXPECT_EQ(decodeArrayWithKey(c, "list", {}, found).toList(), QVariantList{"x"});
  EXPECT_EQ(decodeDictionaryWithKey(c, "dict", {}, found).toMap(), (QVariantMap{{"k", qint64(1)}}));
  EXPECT_EQ(decodeDataWithKey(c, "data", {}, found).toByteArray(), "bytes");
  // Unpacks the inner archive and answers the text it holds, not the bytes stored under the key.
  EXPECT_EQ(decodeArchivedStringWithKey(c, "nested", {}, found), QVariant("inside"));
}

TEST(ArchiveReaders, AnotherKindUnderAKey) {
  const KeyedUnarchiver c = sample();
  bool found = false;
  // The typed readers answer the placeholder, the flag still tells of the key.
  EXPECT_TRUE(decodeBooleanWithKey(c, "tab", true, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(decodeDoubleWithKey(c, "data", 5.0, found), 5.0);
  EXPECT_EQ(decodeIntegerWithKey(c, "list", 9, found), 9);
  EXPECT_EQ(decodeSizeWithKey(c, "int", QSizeF(1, 1), found), QSizeF(1, 1));
  EXPECT_EQ(decodePointWithKey(c, "tab", QPointF(1, 1), found), QPointF(1, 1));
  // The object readers answer what is stored, unchecked.
  EXPECT_EQ(decodeArrayWithKey(c, "tab", {}, found), QVariant("\t"));
  // The list comes back even from the reader meant for data, so callers have to check the kind of
  // what they get.
  EXPECT_EQ(decodeDataWithKey(c, "list", {}, found).toList(), QVariantList{"x"});
  // Empty data reads back as an invalid value and not as the placeholder "p", because the key
  // itself is present.
  EXPECT_FALSE(decodeDataWithKey(c, "noData", QVariant("p"), found).isValid());
  EXPECT_TRUE(found);
  // Bytes that are not an archive of their own give the placeholder.
  EXPECT_EQ(decodeArchivedStringWithKey(c, "notNested", QVariant("p"), found), QVariant("p"));
  // Stored text, which is not bytes at all, ends in the placeholder as well.
  EXPECT_EQ(decodeArchivedStringWithKey(c, "tab", QVariant("p"), found), QVariant("p"));
  EXPECT_TRUE(found);
}
