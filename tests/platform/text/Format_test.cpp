/*
 * Feeds printf-style formats with QVariant arguments to Format::format and compares the text, or
 * the refusal, that comes back. One table holds formats that must be filled exactly, another holds
 * formats that must yield an empty optional because the conversion, its size or the arguments do
 * not fit. A last test repeats two conversions under a locale with a decimal comma.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include "DecimalCommaLocale.h"

namespace {

// In the table of refusals `expected` holds the reason for the refusal, used only as the failure
// message.
struct Case {
  const char* fmt;
  QVariantList args;
  const char* expected;
};

TEST(Format, EachConversion) {
  // The length modifier decides how -1 wraps: %u gives 2^32 - 1, %lu gives 2^64 - 1. Ties round to
  // even, so 2.5 becomes "2" and 61.25, which a double holds exactly, becomes "61.2". A negative
  // value that rounds to zero keeps its sign, as in "-0.0".
  const Case cases[] = {
      {"plain text", {}, "plain text"},
      {"100%%", {}, "100%"},
      {"%@ and %@", {QString("one"), QString("two")}, "one and two"},
      {"[%5@|%-5@]", {QString("ab"), QString("cd")}, "[   ab|cd   ]"},
      {"%@", {23.5}, "23.5"},
      {"%f", {23.5}, "23.500000"},
      {"%1.4f", {23.45678}, "23.4568"},
      {"%1.1f", {-0.04}, "-0.0"},
      {"%08.3f", {3.14159}, "0003.142"},
      {"%+.2f", {2.0}, "+2.00"},
      {"%.0f", {2.5}, "2"},
      {"%f", {7}, "7.000000"},
      {"%e", {12345.678}, "1.234568e+04"},
      {"%.2E", {0.000123}, "1.23E-04"},
      {"%g", {0.0001}, "0.0001"},
      {"%g", {1e20}, "1e+20"},
      {"%G", {1e-10}, "1E-10"},
      {"%d", {42}, "42"},
      {"%i", {-7}, "-7"},
      {"%5d|%-5d|%05d", {1, 2, 3}, "    1|2    |00003"},
      {"%ld", {qint64(1) << 40}, "1099511627776"},
      {"%ld h ", {qint64(2)}, "2 h "},
      {"%lu", {quint64(18446744073709551615ULL)}, "18446744073709551615"},
      {"%u", {-1}, "4294967295"},
      {"%lu", {-1}, "18446744073709551615"},
      {"%x %X %#x", {255, 255, 255}, "ff FF 0xff"},
      {"%02X%02X", {0x0d, 0x0a}, "0D0A"},
      {"%o", {8}, "10"},
      {"%d", {true}, "1"},
      {"%lld %qd %zd", {1, 2, 3}, "1 2 3"},
      {"%Lf", {1.5}, "1.500000"},
      {"Close “%@”", {QString("Plot 1")}, "Close “Plot 1”"},
      {"%1.1f%% above %1.1f%%", {61.25, 60.0}, "61.2% above 60.0%"},
  };
  for (const Case& c : cases) {
    const auto result = Format::format(QString::fromUtf8(c.fmt), c.args);
    ASSERT_TRUE(result.has_value()) << c.fmt;
    EXPECT_EQ(result->toStdString(), c.expected) << c.fmt;
  }
}

TEST(Format, MismatchedFormatIsRefused) {
  // A format is refused as a whole, with no partial text. The two non-ASCII letters guard against
  // narrowing a character to a byte: U+0164 would turn into 'd' (0x64) and U+0661 into 'a' (0x61),
  // both valid conversions.
  const Case cases[] = {
      {"%d", {}, "too few arguments"},
      {"%d %d", {1}, "too few arguments"},
      {"%d", {1, 2}, "an argument left over"},
      {"text", {1}, "an argument left over"},
      {"%d", {1.5}, "a fraction for a whole number"},
      {"%x", {2.0}, "a fraction for a whole number"},
      {"%f", {QString("1.5")}, "a text for a number"},
      {"%d", {QString("1")}, "a text for a whole number"},
      {"%@", {QVariant()}, "nothing for a text"},
      // Wrapped: clang takes {QVariantList{1}} for a copy of the inner list.
      {"%@", {QVariant(QVariantList{1})}, "a list for a text"},
      {"%s", {QString("a")}, "a C string conversion"},
      {"%n", {1}, "a write-back conversion"},
      {"%p", {1}, "a pointer conversion"},
      {"%c", {65}, "a character conversion"},
      {"%*d", {5, 1}, "a width from the arguments"},
      {"%1$@", {QString("a")}, "a positional argument"},
      {"%y", {1}, "an unknown conversion"},
      {"%\u0164", {1}, "a letter whose low byte is d"},
      {"%\u0661", {1.0}, "a digit whose low byte is a"},
      {"50%", {}, "a lone percent at the end"},
      {"%l", {1}, "a length modifier alone"},
      {"%99999f", {1.0}, "a width too large"},
      {"%.99999f", {1.0}, "a precision too large"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format::format(QString::fromUtf8(c.fmt), c.args), std::nullopt) << c.expected;
}

TEST(Format, DecimalPointIgnoresTheProcessLocale) {
  // Named so that it lives to the end of the test; a temporary would be destroyed before the
  // checks run.
  const DecimalCommaLocale comma;
  // Without the comma locale in place the checks below would pass without proving anything, so a
  // failed setup stops the test.
  ASSERT_TRUE(comma.error().isEmpty()) << comma.error().toStdString();
  EXPECT_EQ(Format::format("%1.4f", {1.5}), QString("1.5000"));
  EXPECT_EQ(Format::format("%@", {1.5}), QString("1.5"));
}

}  // namespace
