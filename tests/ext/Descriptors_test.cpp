/*
 * Checks how typed Apple event descriptors turn into plain C++ and Qt values, looked up in a
 * record by keyword or converted by their own type. Two helpers build the input records, and
 * tables of named cases run through the converters so that a failure tells its case. The
 * expectations keep different kinds of failure apart: a plain default, NaN or an empty optional.
 * The last tests cover the quoted four-character text that also serves as a dictionary key.
 */
#include "ext/Descriptors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = AEDescriptor;
using namespace KTStrLib;
using namespace KTVStrLib;

const AEKeyword kInterval = fourCharCode("tnvl");

// The record holds this one item, so a getter asked for another keyword takes its missing-item
// path. Note that setDescriptor takes the item before the keyword.
D recordWith(AEKeyword keyword, const D& item) {
  D record = D::recordDescriptor();
  record.setDescriptor(item, keyword);
  return record;
}

// Names and values alternate in one flat list, stored under a single keyword: {"a", 1} stands for
// one field a with the value 1. Index 0 appends, so the pairs keep the order of the braces. An
// empty list still sets the keyword.
D userFields(std::initializer_list<D> items) {
  D list = D::listDescriptor();
  for (const D& item : items) list.insertDescriptor(item, 0);
  return recordWith(AEType::kUserRecordFields, list);
}

TEST(KeywordGetters, IntervalItemOfTheSetIntervalRecord) {
  struct Case {
    const char* name;
    D record;
    bool contains;
    double value;
  };
  // The last case passes the bare number 30.0 and expects 0.0: the getter reads items of records
  // and does not fall back to the descriptor itself.
  const Case cases[] = {
      {"real 30.0", recordWith(kInterval, D::descriptorWithDouble(30.0)), true, 30.0},
      {"whole 30 coerced", recordWith(kInterval, D::descriptorWithInt32(30)), true, 30.0},
      {"text holding a number", recordWith(kInterval, D::descriptorWithString("30")), true, 30.0},
      {"keyword missing", recordWith(fourCharCode("xxxx"), D::descriptorWithDouble(30.0)), false,
       0.0},
      {"not a record", D::descriptorWithDouble(30.0), false, 0.0},
  };
  for (const Case& c : cases) {
    // Both getters are checked because 0.0 alone is ambiguous: it can be a stored value or the
    // default for a missing keyword. Only the contains check tells these apart.
    EXPECT_EQ(containsAETypeKeyWord(c.record, kInterval), c.contains) << c.name;
    EXPECT_DOUBLE_EQ(doubleFromKeyedAEDescriptor(c.record, kInterval), c.value) << c.name;
  }
  // An item that holds no number reads as NaN, as with Apple events.
  EXPECT_TRUE(std::isnan(
      doubleFromKeyedAEDescriptor(recordWith(kInterval, D::descriptorWithString("x")), kInterval)));
}

TEST(KeywordGetters, MissingItemsGiveTheirDefaults) {
  // An empty record is still a record, but without the user field list it does not count as a user
  // record.
  const D empty = D::recordDescriptor();
  const AEKeyword k = fourCharCode("kkkk");
  EXPECT_FALSE(stringFromKeyedAEDescriptor(empty, k).has_value());
  EXPECT_FALSE(boolFromKeyedAEDescriptor(empty, k));
  EXPECT_EQ(integerFromKeyedAEDescriptor(empty, k), 0);
  EXPECT_EQ(doubleFromKeyedAEDescriptor(empty, k), 0.0);
  EXPECT_FALSE(isUserAERecordType(empty));
}

TEST(KeywordGetters, PresentItemsAreCoerced) {
  const AEKeyword k = fourCharCode("kkkk");
  EXPECT_EQ(integerFromKeyedAEDescriptor(recordWith(k, D::descriptorWithInt32(-7)), k), -7);
  // The 16-bit item needs sign extension: -7 is stored as 0xFFF9, which would read as 65529 if
  // widened without its sign.
  EXPECT_EQ(integerFromKeyedAEDescriptor(recordWith(k, D::descriptorWithInt16(-7)), k), -7);
  // Beyond 32 bits the coercion fails.
  EXPECT_EQ(integerFromKeyedAEDescriptor(recordWith(k, D::descriptorWithInt64(1ll << 33)), k), 0);
  EXPECT_EQ(stringFromKeyedAEDescriptor(recordWith(k, D::descriptorWithInt32(5)), k), "5");
  EXPECT_EQ(stringFromKeyedAEDescriptor(recordWith(k, D::descriptorWithString("a")), k), "a");
  // The descriptor carries no data at all; its type alone means true. Text that is no truth value,
  // as in the next check, gives false instead of an error.
  EXPECT_TRUE(boolFromKeyedAEDescriptor(recordWith(k, D(AEType::kTrue, {})), k));
  EXPECT_FALSE(boolFromKeyedAEDescriptor(recordWith(k, D::descriptorWithString("x")), k));
  EXPECT_TRUE(isUserAERecordType(userFields({})));
}

TEST(ObjectValue, ByDescriptorType) {
  D list = D::listDescriptor();
  list.insertDescriptor(D::descriptorWithInt32(1), 0);
  list.insertDescriptor(D::descriptorWithUTF8String("x"), 0);
  struct Case {
    const char* name;
    D descriptor;
    std::optional<QVariant> expected;
  };
  // The type decides the reading: 65535 has to stay positive as an unsigned 16-bit item, and the
  // double with 3 bytes instead of 8 has no value. The fractions 2.5, 0.5 and 0.25 are exact in
  // binary, so float, double and long double can be compared without rounding.
  const Case cases[] = {
      {"utxt", D::descriptorWithString("abc"), QVariant(QString("abc"))},
      {"utf8", D::descriptorWithUTF8String("abc"), QVariant(QString("abc"))},
      {"true", D(AEType::kTrue, {}), QVariant(true)},
      {"fals", D(AEType::kFalse, {}), QVariant(false)},
      {"long", D::descriptorWithInt32(42), QVariant(42)},
      {"ushr", D::descriptorWithUInt16(65535), QVariant(65535)},
      {"comp beyond 32 bits gives 0", D::descriptorWithInt64(1ll << 40), QVariant(0)},
      {"doub", D::descriptorWithDouble(2.5), QVariant(2.5)},
      {"sing", D::descriptorWithFloat(0.5f), QVariant(0.5)},
      {"ldbl", D::descriptorWithLongDouble(0.25L), QVariant(0.25)},
      {"doub with a short data", D(AEType::kIEEE64, "abc"), std::nullopt},
      {"list", list, QVariant(QVariantList{1, QString("x")})},
      {"furl", D::descriptorWithFileURLText("file:///tmp/a%20b"),
       QVariant(QUrl("file:///tmp/a%20b"))},
      {"furl without a URL", D::descriptorWithFileURLText("http://[bad"), std::nullopt},
      {"unknown type", D(fourCharCode("abcd"), "xy"), QVariant(QByteArray("xy"))},
      // Apple events make 'bool' descriptors; the table gives them as their data.
      {"bool", D::descriptorWithBoolean(true), QVariant(QByteArray("\x01", 1))},
  };
  for (const Case& c : cases) {
    const auto value = objectValue(c.descriptor);
    // This has to be an ASSERT: it leaves the test on a mismatch, so the expected optional is not
    // dereferenced below while empty.
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.name;
    if (value) {
      EXPECT_EQ(*value, *c.expected) << c.name;
    }
  }
}

TEST(ObjectValue, RecordGivesItsUserFields) {
  D record = userFields({D::descriptorWithString("a"), D::descriptorWithInt32(1)});
  // An item under an ordinary keyword, beside the user fields, must not show up in the resulting
  // map.
  record.setDescriptor(D::descriptorWithInt32(9), fourCharCode("kkkk"));
  EXPECT_EQ(objectValue(record), QVariant(QVariantMap{{"a", 1}}));
}

TEST(UrlValue, OnlyForFileURLDescriptors) {
  // The descriptor's type counts, not its text: the same characters in a string descriptor give no
  // URL.
  EXPECT_EQ(urlValue(D::descriptorWithFileURLText("file:///x")), QUrl("file:///x"));
  EXPECT_FALSE(urlValue(D::descriptorWithString("file:///x")).has_value());
}

TEST(ArrayFromDescriptor, SkipsItemsWithoutValue) {
  D list = D::listDescriptor();
  list.insertDescriptor(D::descriptorWithInt32(1), 0);
  // Three bytes cannot form a double, so this item is dropped and the later ones move up: 2.0 ends
  // at index 1. No placeholder marks the gap.
  list.insertDescriptor(D(AEType::kIEEE64, "bad"), 0);
  list.insertDescriptor(D::descriptorWithDouble(2.0), 0);
  EXPECT_EQ(arrayFromDescriptor(list), (QVariantList{1, 2.0}));
  EXPECT_TRUE(arrayFromDescriptor(D::descriptorWithInt32(1)).isEmpty());
}

TEST(DictionaryFromDescriptor, PairsOfTheUserFieldList) {
  struct Case {
    const char* name;
    D descriptor;
    std::optional<QVariantMap> expected;
  };
  // An empty optional means that the descriptor is no record; a record without usable pairs gives
  // an empty map. Pairs go by position, even past bad ones: of (list, 1), (b, bad), (c, 3) only c
  // remains, and the names and values do not slip against each other.
  const Case cases[] = {
      {"pairs, unpaired last ignored",
       userFields({D::descriptorWithString("a"), D::descriptorWithInt32(1),
                   D::descriptorWithString("b"), D::descriptorWithInt32(2),
                   D::descriptorWithString("c")}),
       QVariantMap{{"a", 1}, {"b", 2}}},
      {"record without usrf", recordWith(fourCharCode("kkkk"), D::descriptorWithInt32(1)),
       QVariantMap()},
      {"one item only", userFields({D::descriptorWithString("a")}), QVariantMap()},
      {"later name replaces earlier",
       userFields({D::descriptorWithString("a"), D::descriptorWithInt32(1),
                   D::descriptorWithString("a"), D::descriptorWithInt32(2)}),
       QVariantMap{{"a", 2}}},
      {"pair without a name or value skipped",
       userFields({D::listDescriptor(), D::descriptorWithInt32(1), D::descriptorWithString("b"),
                   D(AEType::kIEEE64, "bad"), D::descriptorWithString("c"),
                   D::descriptorWithInt32(3)}),
       QVariantMap{{"c", 3}}},
      {"number as a name", userFields({D::descriptorWithInt32(7), D::descriptorWithInt32(1)}),
       QVariantMap{{"7", 1}}},
      {"list is no record", D::listDescriptor(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dictionaryFromDescriptor(c.descriptor), c.expected) << c.name;
  }
}

TEST(OSTypeText, BothWays) {
  EXPECT_EQ(stringFromOSTypeCode(fourCharCode("tnvl")), "'tnvl'");
  struct Case {
    QString text;
    FourCharCode code;
  };
  // A valid text is exactly six characters, four between single quotes; anything else gives 0. The
  // case with the Chinese character has the right length and quotes, so only its lack of a
  // one-byte code can make it fail.
  const Case cases[] = {
      {"'tnvl'", fourCharCode("tnvl")},
      {"tnvl", 0},
      {"'tnv'", 0},
      {"'tnvlx'", 0},
      {"\"tnvl\"", 0},
      {"", 0},
      {QString::fromUtf8("'ab\xe4\xb8\xad"
                         "c'"),
       0},  // a character without a Mac OS Roman byte
  };
  for (const Case& c : cases) EXPECT_EQ(OSTypeFromString(c.text), c.code) << qPrintable(c.text);
  // Bytes above 0x7F are Mac OS Roman characters both ways.
  EXPECT_EQ(stringFromOSTypeCode(0x8E616263u), QString::fromUtf8("'\xc3\xa9"
                                                                 "abc'"));
  // The first character is the highest byte: 0x8E is é, then 0x61, 0x62 and 0x63 are abc. The
  // round trip must return the same code.
  EXPECT_EQ(OSTypeFromString(stringFromOSTypeCode(0x8E616263u)), 0x8E616263u);
}

TEST(OSTypeText, DictionaryLookups) {
  // The keys include the single quotes, so a lookup has to turn the code into its quoted text
  // first.
  const QVariantMap dictionary{{"'curc'", 21.5}};
  EXPECT_TRUE(containsOSTypeKey(dictionary, fourCharCode("curc")));
  EXPECT_FALSE(containsOSTypeKey(dictionary, fourCharCode("curf")));
  EXPECT_EQ(objectForOSTypeKey(dictionary, fourCharCode("curc")), QVariant(21.5));
  EXPECT_FALSE(objectForOSTypeKey(dictionary, fourCharCode("curf")).has_value());
}

}  // namespace
