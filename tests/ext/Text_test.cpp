/*
 * Checks the text helpers: trimming and filtering, extraction between brackets or tags, hex
 * conversion, names for separators, and literal search and replace. Most tests are tables in which
 * odd and empty inputs stand beside plain ones, and setOf supplies the ICU character sets where a
 * helper takes one. Positions and lengths are counted in UTF-16 code units, while membership in a
 * set is decided by whole code points, so a character outside the BMP has length 2 but is never
 * split.
 */
#include "ext/Text.h"

#include <gtest/gtest.h>

using namespace KTStrLib;
using namespace Qt::StringLiterals;

namespace {

// The pattern uses ICU set syntax, and a doubled backslash in the source reaches ICU as one, so
// ICU resolves the escape. EXPECT is used because ASSERT cannot leave a function that returns a
// value.
icu::UnicodeSet setOf(const char* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeSet set(icu::UnicodeString::fromUTF8(pattern), status);
  EXPECT_TRUE(U_SUCCESS(status)) << pattern;
  return set;
}

}  // namespace

// The second string is a set of characters, not a prefix or suffix: trimming "ab" from the start
// of "ababc" leaves "c", and "ba+ab" shrinks to "+". Characters inside the text stay, as in
// "axxa". The types 7 and -1 trim both ends, and an empty set trims nothing.
TEST(Trimming, Table) {
  const struct {
    QString text, s;
    int type;
    QString expected;
  } cases[] = {
      {"xxab", "x", kTrimLeading, "ab"},
      {"xxxab", "x", kTrimLeading, "ab"},
      {"ababc", "ab", kTrimLeading, "c"},
      {"abxx", "x", kTrimTrailing, "ab"},
      {"abcab", "ab", kTrimTrailing, "abc"},
      {"axxa", "x", kTrimLeading, "axxa"},
      {"  \ta\t  ", " \t", kTrimBoth, "a"},
      {"  a b  ", " ", kTrimBoth, "a b"},
      {"++a+", "+", kTrimBoth, "a"},
      {"ba+ab", "ab", kTrimBoth, "+"},
      {"++a+", "+", 7, "a"},
      {"++a+", "+", -1, "a"},
      {"  a  ", " ", kTrimNone, "  a  "},
      {"xxax", "", kTrimNone, "xxax"},
      {"xxax", "", kTrimLeading, "xxax"},
      {"xxax", "", kTrimTrailing, "xxax"},
      {"xxax", "", kTrimBoth, "xxax"},
      {"xxxx", "x", kTrimBoth, ""},
      {"xxxx", "xx", kTrimLeading, ""},
      {"", " ", kTrimBoth, ""},
      // A character outside the BMP is one member of the set, not two halves.
      {u"\U0001F600a\U0001F600"_s, u"\U0001F600"_s, kTrimBoth, "a"},
      {u"\U0001F600a\U0001F601"_s, u"\U0001F600"_s, kTrimBoth, u"a\U0001F601"_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stringByTrimmingCharacter(c.text, c.s, c.type), c.expected)
        << c.text.toStdString() << " / " << c.s.toStdString() << " / " << c.type;
}

// The two functions complement each other: each character of the text ends up in exactly one of
// the results, in its original order.
TEST(Removal, InSetAndNotInSet) {
  const struct {
    QString text;
    const char* set;
    QString removed, kept;
  } cases[] = {
      {"a\tb\nc\r", "[\\t\\n\\r]", "abc", "\t\n\r"},
      {"abc", "[x]", "abc", ""},
      {"", "[a]", "", ""},
      {"aaa", "[a]", "", "aaa"},
      {u"x\U0001F600y"_s, "[\\U0001F600]", "xy", u"\U0001F600"_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringByRemovingCharactersInSet(c.text, setOf(c.set)), c.removed) << c.set;
    EXPECT_EQ(stringByRemovingCharactersNotInSet(c.text, setOf(c.set)), c.kept) << c.set;
  }
}

TEST(ControlAndNewlineSet, Members) {
  const icu::UnicodeSet set = KTVStrLib::KTVControlAndNewlineCharacterSet();
  // Besides the control characters this covers invisible format characters such as U+200B and
  // U+FEFF and the line and paragraph separators.
  for (UChar32 c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x00, 0x1F, 0x7F, 0x85, 0x200B, 0x200E, 0xFEFF,
                    0x2028, 0x2029})
    EXPECT_TRUE(set.contains(c)) << std::hex << c;
  // Visible text and spaces, including the no-break and the ideographic space, must stay outside
  // the set, or removing its members would join words.
  for (UChar32 c : {0x20, 0x41, 0xA0, 0x3000}) EXPECT_FALSE(set.contains(c)) << std::hex << c;
}

// The opening mark is found without regard to case, and a ">" before it is ignored. Without a
// closing mark the rest of the text is taken, so "x<sepcodes 0A" gives " 0A". Missing or empty
// content gives the default. The blank after the tag name stays in the result.
TEST(Brackets, SepcodesTag) {
  const QString dflt = "DEFAULT";
  const struct {
    QString text, expected;
  } cases[] = {
      {"Dev<SEPCODES 0A,09>:Date_Time", " 0A,09"},
      {"Dev<sepcodes 0A,09>:Date_Time", " 0A,09"},
      {"Dev:Date_Time", dflt},
      {"<sepcodes>", dflt},
      {"x<sepcodes 0A", " 0A"},
      {"> a <sepcodes 0D0A,2C> b <sepcodes 09,09>", " 0D0A,2C"},
      {"", dflt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stringBetweenBrackets(c.text, "<sepcodes", ">", kTrimNone, dflt), c.expected)
        << c.text.toStdString();
}

TEST(Brackets, TrimTypeIsNotApplied) {
  // The spaces come back although kTrimBoth is passed, so a caller that needs trimmed text has to
  // trim it afterwards.
  EXPECT_EQ(stringBetweenBrackets("[  a  ]", "[", "]", kTrimBoth, "d"), "  a  ");
}

TEST(Tags, DefaultStrForm) {
  const QString dflt = "none";
  const struct {
    QString text, expected;
  } cases[] = {
      {"<linecolor>  blueColor\n</linecolor>", "blueColor"},
      {"<LineColor>red</LINECOLOR>", "red"},
      {"<linecolor></linecolor>", dflt},
      {"<linecolor>   </linecolor>", dflt},
      {"<linecolor>\t\n</linecolor>", dflt},
      {"<linecolor>a</linecolor><linecolor>b</linecolor>", "a"},
      {"x <linecolor> green ", "green"},
      {"<linecolor>gr\te\u200Ben</linecolor>", "green"},
      {"<linecolour>red</linecolour>", dflt},
      {"no tags here", dflt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stringBetweenTags("linecolor", c.text, dflt), c.expected) << c.text.toStdString();
}

// Without a set no character is filtered out. Trimming takes only spaces: with "[onetw]" removed
// and the outer spaces gone, "\n\t" is still there.
TEST(Tags, ExplicitSetAndTrimType) {
  const QString block = "<b>  one\n\ttwo  </b>";
  const struct {
    std::optional<icu::UnicodeSet> cset;
    int trimType;
    QString expected;
  } cases[] = {
      {std::nullopt, kTrimBoth, "one\n\ttwo"},      {std::nullopt, kTrimNone, "  one\n\ttwo  "},
      {std::nullopt, kTrimLeading, "one\n\ttwo  "}, {std::nullopt, kTrimTrailing, "  one\n\ttwo"},
      {setOf("[\\n]"), kTrimBoth, "one\ttwo"},      {setOf("[onetw]"), kTrimBoth, "\n\t"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stringBetweenTags("b", block, c.cset, c.trimType, "d"), c.expected) << c.trimType;
  // Filtering can empty the content, and then the default applies as it does for an empty tag.
  EXPECT_EQ(stringBetweenTags("b", "<b>xx</b>", setOf("[x]"), kTrimBoth, "d"), "d");
}

// Each character gives two uppercase digits from its low byte, so U+20AC becomes "AC" and its high
// byte is lost.
TEST(Hex, StringToHex) {
  const struct {
    QString text, hex;
  } cases[] = {
      {"\r\n", "0D0A"}, {"\t", "09"}, {",", "2C"}, {"", ""}, {u"\u20AC"_s, "AC"}, {"az", "617A"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexStringFromString(c.text), c.hex);
}

// The text is read two characters at a time, and a single one left at the end forms its own group,
// so "A" gives "\n". A group may hold a sign: "-1" is cut down to the byte FF. In "ZZ41" the first
// group has no digits and counts as zero, which adds nothing, and "41" gives "A".
TEST(Hex, HexToString) {
  const struct {
    QString hex, text;
  } cases[] = {
      {"0D0A", "\r\n"},
      {"09", "\t"},
      {"2C", ","},
      {"0d0a", "\r\n"},
      {"A", "\n"},
      {"", ""},
      {"0A 9", "\n\t"},  // " 9" skips the blank as "%lx" does
      {"+9", "\t"},
      {"9Z", "\t"},  // reading stops at the first non-digit
      {"-1", u"\u00FF"_s},
      // Our choices: a zero pair adds nothing, high values are Latin-1.
      {"00", ""},
      {"ZZ41", "A"},
      {"A7", u"\u00A7"_s},
      {"FF", u"\u00FF"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(StringFromHexString(c.hex), c.text) << c.hex.toStdString();
}

TEST(Hex, RoundTripsEveryNonZeroByte) {
  // Starts at 1 because a zero pair decodes to nothing, and stops at 0xFF because higher
  // characters lose their high byte.
  for (int b = 1; b <= 0xFF; ++b) {
    const QString s{QChar(char16_t(b))};
    EXPECT_EQ(StringFromHexString(HexStringFromString(s)), s) << b;
  }
}

// Leading blanks and an optional 0x are skipped, and reading stops at the first character that is
// no hex digit. Values too large for 32 bits stick at the maximum instead of wrapping: "100000000"
// is 2^32 and would otherwise become 0. Without any digits the result is 0.
TEST(Hex, IntFromHexString) {
  const struct {
    QString text;
    quint32 value;
  } cases[] = {
      {"1F", 0x1F},
      {"  \t\n0x1f", 0x1F},
      {"0XAbC", 0xABC},
      {"ff zz", 0xFF},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"100000000", 0xFFFFFFFF},
      {"123456789ABCDEF", 0xFFFFFFFF},
      {"", 0},
      {"zz", 0},
      {"0x", 0},
      {"0xg", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(intFromHexString(c.text), c.value) << c.text.toStdString();
}

// The whole string must match for a word to be given, so "\r\n" becomes CRLF while "\n\r" and two
// spaces come back unchanged.
TEST(DataSeparator, CodeWords) {
  const struct {
    QString sep, word;
  } cases[] = {
      {" ", "SPACE"},   {",", "COMMA"},   {":", "COLON"},  {"\t", "TAB"},    {"\n", "ASC10"},
      {"\r", "ASC13"},  {".", "DECIMAL"}, {"-", "HYPHEN"}, {"\r\n", "CRLF"}, {"|", "|"},
      {"\n\r", "\n\r"}, {"", ""},         {"  ", "  "},
  };
  for (const auto& c : cases) EXPECT_EQ(dataSeparator(c.sep), c.word);
}

// Each run is reported as text in the form "{start, length}". In "a,,b,c" the commas at 1 and 2
// form "{1, 2}" and the one at 4 forms "{4, 1}"; a minimum of 2 drops the second. A minimum of 0
// still reports no empty runs.
TEST(CharacterRuns, Table) {
  const struct {
    QString text;
    const char* set;
    quint64 minLength;
    QStringList expected;
  } cases[] = {
      {"a,,b,c", "[,]", 1, {"{1, 2}", "{4, 1}"}},
      {"a,,b,c", "[,]", 2, {"{1, 2}"}},
      {"a,,b,c", "[,]", 0, {"{1, 2}", "{4, 1}"}},
      {",a,", "[,]", 0, {"{0, 1}", "{2, 1}"}},
      {"abc", "[,]", 0, {}},
      {"", "[,]", 0, {}},
      {",,,", "[,]", 3, {"{0, 3}"}},
      {",,,", "[,]", 4, {}},
      {u"a\U0001F600b"_s, "[\\U0001F600]", 2, {"{1, 2}"}},  // lengths count code units
  };
  for (const auto& c : cases)
    EXPECT_EQ(characterRunRanges(c.text, setOf(c.set), c.minLength), c.expected)
        << c.text.toStdString() << " min " << c.minLength;
}

// Matches do not overlap: in "aaaa" the search for "aa" goes on at 2 after the match at 0, and in
// "aaa" only 0 is found. The start position is inclusive, so starting at 4 still finds the match
// at 4. A negative start counts as 0, and an empty search string finds nothing.
TEST(LiteralFind, Table) {
  const struct {
    QString text, find;
    bool all, caseSensitive;
    qsizetype start;
    QList<qsizetype> expected;
  } cases[] = {
      {"abcabc", "bc", true, true, 0, {1, 4}},
      {"abcabc", "bc", false, true, 0, {1}},
      {"abcabc", "bc", true, true, 2, {4}},
      {"abcabc", "bc", true, true, 4, {4}},
      {"ABC", "b", false, false, 0, {1}},
      {"ABC", "b", false, true, 0, {}},
      {"aaaa", "aa", true, true, 0, {0, 2}},
      {"aaa", "aa", true, true, 0, {0}},
      {"abc", "", true, true, 0, {}},
      {"", "a", true, true, 0, {}},
      {"abc", "abcd", true, true, 0, {}},
      // Start positions beyond the end are clamped, so nothing is read out of range.
      {"abc", "c", true, true, 3, {}},
      {"abc", "c", true, true, 99, {}},
      {"abc", "a", true, true, -5, {0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(allocFindString(c.text, c.find, c.all, c.caseSensitive, c.start), c.expected)
        << c.text.toStdString() << " / " << c.find.toStdString() << " @" << c.start;
}

// Text before start is copied as it is, so with start 2 the dash at 1 in "a-b-c-d" stays. The
// replacement is literal too, and "$1" has no special meaning in either string. When nothing is
// found, the text comes back unchanged.
TEST(LiteralReplace, Table) {
  const struct {
    QString text, find, repl;
    bool all, caseSensitive;
    qsizetype start;
    QString expected;
  } cases[] = {
      {"a-b-c-d", "-", "+", true, true, 2, "a-b+c+d"},
      {"a-b-c-d", "-", "+", false, true, 2, "a-b+c-d"},
      {"a-b-c-d", "-", "+", true, true, 0, "a+b+c+d"},
      {"a-b-c-d", "x", "+", true, true, 0, "a-b-c-d"},
      {"a-b-c-d", "x", "+", false, true, 0, "a-b-c-d"},
      {"aXbxc", "x", "", true, false, 0, "abc"},
      {"aXbxc", "x", "", true, true, 0, "aXbc"},
      {"aaaa", "aa", "b", true, true, 0, "bb"},
      {"abc", "", "z", true, true, 0, "abc"},
      {"TO: $1 $1", "$1", "me", false, true, 0, "TO: me $1"},
      {"abc", "c", "z", true, true, 42, "abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(replaceString(c.text, c.find, c.repl, c.all, c.caseSensitive, c.start), c.expected)
        << c.text.toStdString();
}

// The line and then its ending are added to the string in place: "a" grows to "ab\t" and then to
// "ab\tc\n". An empty line with an empty ending changes nothing.
TEST(AppendLine, GrowsReceiver) {
  QString text = "a";
  appendLine(text, "b", "\t");
  appendLine(text, "c", "\n");
  appendLine(text, "", "");
  EXPECT_EQ(text, "ab\tc\n");
}
