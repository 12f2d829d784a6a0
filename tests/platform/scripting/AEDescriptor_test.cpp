/*
 * Pins down how a descriptor converts between types and how lists and records number their items.
 * The coercion half is driven by a table: every CoercionCase passes through one parameterized
 * body, which compares first whether a result exists, then its type code, then its raw bytes. The
 * plain tests after it cover what the value getters answer when a conversion fails, the one-based
 * indexing of containers, and the byte order of type codes. No state is shared between tests; each
 * builds its own descriptors.
 */
#include "platform/scripting/AEDescriptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using namespace AEType;

// Unpacks the code from the highest byte down, so 0x746E766C reads "tnvl" in a failure message.
// The length is passed explicitly because the array has no terminating zero.
QString typeName(DescType type) {
  const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
  return QString::fromLatin1(bytes, 4);
}

// One row of the table. An empty `expected` means the coercion must be refused, not that the row
// is unfinished.
struct CoercionCase {
  // Also becomes part of the generated test name, so it must stay unique even after its
  // punctuation is replaced by underscores.
  const char* name;
  AEDescriptor from;
  DescType to;
  std::optional<AEDescriptor> expected;
};

// Failure messages name the case rather than dump its bytes.
void PrintTo(const CoercionCase& c, std::ostream* os) { *os << c.name; }

class Coercion : public ::testing::TestWithParam<CoercionCase> {};

TEST_P(Coercion, AsAppleScriptCoerces) {
  const CoercionCase& c = GetParam();
  const auto result = c.from.coerceToDescriptorType(c.to);
  // Has to be an ASSERT: the lines below dereference `c.expected`, which is known to hold a value
  // only once both sides agree.
  ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.name;
  // Both sides are empty here, so the refusal was the expected outcome and there is nothing left
  // to compare.
  if (!result) return;
  EXPECT_EQ(typeName(result->descriptorType()), typeName(c.expected->descriptorType())) << c.name;
  // Compares bytes, not numbers, so a result of equal value but different width or encoding still
  // fails.
  EXPECT_EQ(result->data(), c.expected->data()) << c.name;
}

using D = AEDescriptor;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Several rows sit at a limit. 4000000000 fits 32 unsigned bits but exceeds the signed maximum
// 2147483647. 1 << 63 is a power of two, so a double holds it exactly. 1e300 is far above the
// largest float, about 3.4e38, and must be refused rather than become infinity. 0.1f widened to
// double would print as 0.10000000149011612, so "0.1" shows that the text is made at float
// precision. The three-byte kSInt32 is malformed and must not be read as a number.
INSTANTIATE_TEST_SUITE_P(
    Table, Coercion,
    ::testing::Values(
        CoercionCase{"long to doub", D::descriptorWithInt32(30), kIEEE64,
                     D::descriptorWithDouble(30.0)},
        CoercionCase{"shor to long", D::descriptorWithInt16(-7), kSInt32,
                     D::descriptorWithInt32(-7)},
        CoercionCase{"same type is itself", D::descriptorWithInt32(5), kSInt32,
                     D::descriptorWithInt32(5)},
        CoercionCase{"text holding a whole number", D::descriptorWithString("30"), kSInt32,
                     D::descriptorWithInt32(30)},
        CoercionCase{"text with spaces and a fraction", D::descriptorWithString(" 2.5 "), kIEEE64,
                     D::descriptorWithDouble(2.5)},
        CoercionCase{"utf8 text holding a number", D::descriptorWithUTF8String("1e3"), kIEEE64,
                     D::descriptorWithDouble(1000.0)},
        CoercionCase{"text without a number", D::descriptorWithString("abc"), kIEEE64, {}},
        CoercionCase{"empty text", D::descriptorWithString(""), kSInt32, {}},
        CoercionCase{"text naming infinity", D::descriptorWithString("inf"), kIEEE64, {}},
        CoercionCase{"real rounds half to even (down)", D::descriptorWithDouble(2.5), kSInt32,
                     D::descriptorWithInt32(2)},
        CoercionCase{"real rounds half to even (up)", D::descriptorWithDouble(3.5), kSInt32,
                     D::descriptorWithInt32(4)},
        CoercionCase{"real rounds to nearest", D::descriptorWithDouble(-3.7), kSInt32,
                     D::descriptorWithInt32(-4)},
        CoercionCase{"NaN is no integer", D::descriptorWithDouble(kNaN), kSInt32, {}},
        CoercionCase{"comp beyond 32 bits", D::descriptorWithInt64(qint64(1) << 40), kSInt32, {}},
        CoercionCase{
            "magn beyond signed 32 bits", D::descriptorWithUInt32(4000000000u), kSInt32, {}},
        CoercionCase{"negative to unsigned", D::descriptorWithInt32(-1), kUInt32, {}},
        CoercionCase{"ucom at its top to doub", D::descriptorWithUInt64(1ull << 63), kIEEE64,
                     D::descriptorWithDouble(9223372036854775808.0)},
        CoercionCase{"real too large for sing", D::descriptorWithDouble(1e300), kIEEE32, {}},
        CoercionCase{"wrong data size", D(kSInt32, QByteArray("\x01\x02\x03", 3)), kIEEE64, {}},
        CoercionCase{"whole real as text", D::descriptorWithDouble(30.0), kUnicodeText,
                     D::descriptorWithString("30.0")},
        CoercionCase{"real as text, shortest", D::descriptorWithDouble(0.1), kUnicodeText,
                     D::descriptorWithString("0.1")},
        CoercionCase{"sing as text, its own precision", D::descriptorWithFloat(0.1f), kUnicodeText,
                     D::descriptorWithString("0.1")},
        CoercionCase{"integer as text", D::descriptorWithInt32(-42), kUnicodeText,
                     D::descriptorWithString("-42")},
        CoercionCase{"boolean as text", D(kTrue, {}), kUnicodeText,
                     D::descriptorWithString("true")},
        CoercionCase{"Mac Roman text as utxt", D(kText, QByteArray("caf\x8e")), kUnicodeText,
                     D::descriptorWithString(QString::fromUtf8("caf\xc3\xa9"))},
        CoercionCase{"utxt as utf8", D::descriptorWithString("x"), kUTF8Text,
                     D::descriptorWithUTF8String("x")},
        CoercionCase{"list is no text", D::listDescriptor(), kUnicodeText, {}},
        CoercionCase{"true to bool", D(kTrue, {}), kBoolean, D::descriptorWithBoolean(true)},
        CoercionCase{"fals to bool", D(kFalse, {}), kBoolean, D::descriptorWithBoolean(false)},
        CoercionCase{"integer 1 to bool", D::descriptorWithInt32(1), kBoolean,
                     D::descriptorWithBoolean(true)},
        CoercionCase{"integer 2 is no bool", D::descriptorWithInt32(2), kBoolean, {}},
        CoercionCase{"real 1.0 is no bool", D::descriptorWithDouble(1.0), kBoolean, {}},
        CoercionCase{"text FALSE to bool", D::descriptorWithString("FALSE"), kBoolean,
                     D::descriptorWithBoolean(false)},
        CoercionCase{"boolean is no number", D(kTrue, {}), kIEEE64, {}},
        CoercionCase{"unknown type", D(fourCharCode("abcd"), "xy"), kUnicodeText, {}}),
    [](const auto& info) {
      // GoogleTest accepts only ASCII letters, digits and underscores in these names and rejects
      // duplicates: "real 1.0 is no bool" becomes "real_1_0_is_no_bool".
      QString name = QString::fromLatin1(info.param.name);
      for (QChar& c : name) {
        // isLetterOrNumber also accepts letters outside ASCII, so the case names themselves have
        // to stay ASCII.
        if (!c.isLetterOrNumber()) c = u'_';
      }
      return name.toStdString();
    });

// Apart from stringValue, these getters have no separate way to report failure: a 0 or false may
// be a real value or a failed conversion. Code that must tell them apart can use
// coerceToDescriptorType, which returns an empty optional.
TEST(AEDescriptor, ValueGettersAnswerTheirFailureValues) {
  // NaN compares unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(D::descriptorWithString("abc").doubleValue()));
  EXPECT_EQ(D::descriptorWithString("abc").int32Value(), 0);
  EXPECT_FALSE(D::descriptorWithString("abc").booleanValue());
  EXPECT_FALSE(D::listDescriptor().stringValue().has_value());
  EXPECT_EQ(D::descriptorWithString("12").int32Value(), 12);
  EXPECT_DOUBLE_EQ(D::descriptorWithInt16(-3).doubleValue(), -3.0);
  EXPECT_TRUE(D::descriptorWithBoolean(true).booleanValue());
}

TEST(AEDescriptor, RecordKeepsItemOrderAndReplacesInPlace) {
  D record = D::recordDescriptor();
  record.setDescriptor(D::descriptorWithInt32(1), fourCharCode("aaaa"));
  record.setDescriptor(D::descriptorWithInt32(2), fourCharCode("bbbb"));
  // The keyword is already present, so the value 3 takes the place of 1 at index 1 and the count
  // stays at two.
  record.setDescriptor(D::descriptorWithInt32(3), fourCharCode("aaaa"));
  ASSERT_EQ(record.numberOfItems(), 2);
  EXPECT_EQ(record.keywordForDescriptorAtIndex(1), fourCharCode("aaaa"));
  EXPECT_EQ(record.descriptorAtIndex(1)->int32Value(), 3);
  EXPECT_EQ(record.keywordForDescriptorAtIndex(2), fourCharCode("bbbb"));
  EXPECT_FALSE(record.descriptorForKeyword(fourCharCode("cccc")).has_value());
  // Valid indexes run from 1 to numberOfItems(); 0 and 3 lie just outside either end and give an
  // empty optional.
  EXPECT_FALSE(record.descriptorAtIndex(0).has_value());
  EXPECT_FALSE(record.descriptorAtIndex(3).has_value());
}

TEST(AEDescriptor, ListItemsAreNumberedFromOne) {
  D list = D::listDescriptor();
  // Index 0 appends, while a positive index inserts before the item there. The list grows as (2),
  // (2, 3), then (1, 2, 3), so each value ends up equal to its index.
  list.insertDescriptor(D::descriptorWithInt32(2), 0);
  list.insertDescriptor(D::descriptorWithInt32(3), 0);
  list.insertDescriptor(D::descriptorWithInt32(1), 1);
  ASSERT_EQ(list.numberOfItems(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.descriptorAtIndex(i)->int32Value(), i);
  // List items carry no keyword, which is reported as 0. That 0 is not a key either: looking it up
  // at the end of this test finds nothing.
  EXPECT_EQ(list.keywordForDescriptorAtIndex(1), 0u);
  // Only lists take inserted items, only records keyword items.
  D scalar = D::descriptorWithInt32(7);
  scalar.insertDescriptor(D::descriptorWithInt32(1), 0);
  scalar.setDescriptor(D::descriptorWithInt32(1), fourCharCode("aaaa"));
  // Neither call reports an error; the unchanged count is the only sign that both were ignored.
  EXPECT_EQ(scalar.numberOfItems(), 0);
  EXPECT_FALSE(list.descriptorForKeyword(0).has_value());
}

TEST(AEDescriptor, FourCharCodeIsBigEndian) {
  // 't' is 0x74 and lands in the highest byte, whatever the byte order of the machine. typeName
  // above unpacks in the same order.
  EXPECT_EQ(fourCharCode("tnvl"), 0x746E766Cu);
  EXPECT_TRUE(D().isNull());
}

}  // namespace
