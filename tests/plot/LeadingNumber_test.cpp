/*
 * Checks the parser that takes the number at the start of a text and gives 0 where none starts.
 * The table cases go through both overloads, once as a QString and once as Latin-1 bytes, so a
 * change to one that misses the other shows up. The last test repeats the reading with a decimal
 * comma locale in force.
 */
#include "plot/LeadingNumber.h"

#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QString>

#include "DecimalCommaLocale.h"

#include <cmath>

namespace {

TEST(LeadingNumber, Table) {
  const struct {
    QString text;
    double value;
  } cases[] = {
      {"21.34", 21.34}, {"  \t\n -5.5x", -5.5},
      {"+2", 2},        {"1.5e3", 1500},
      {"2E-2", 0.02},   {"7e", 7},
      {"7e+", 7},       {".5", 0.5},
      {"5.", 5},        {"-.25", -0.25},
      {"", 0},          {"abc", 0},
      {"-", 0},         {".", 0},
      {"0x1A", 0},      {"nan", 0},
      {"inf", 0},       {"12,5", 12},
      {"1e-400", 0},    {"3 4", 3},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(c.text), c.value) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(QByteArrayView(c.text.toLatin1())), c.value)
        << c.text.toStdString();
  }
}

// Numbers beyond a double's range or longer than any double needs, as strtod reads them.
TEST(LeadingNumber, OutOfRangeAndVeryLong) {
  // Long enough that only the exponent brings the value back into range: 1048576 sevens with
  // e-1048575 leave one digit before the point, so 7.77...
  const QString digits(1 << 20, u'7');
  const QString zeros(1 << 20, u'0');
  const struct {
    QString text;
    double value;
  } cases[] = {
      {"1e999", HUGE_VAL},
      {"-1e999", -HUGE_VAL},
      {"+1.8e308", HUGE_VAL},
      {"1e-999", 0},
      {"-1e-999", -0.0},
      {"4e-324", 4e-324},
      {"1e99999999999999999999", HUGE_VAL},
      {"0.001e-99999999999999999999", 0},
      {digits, HUGE_VAL},
      {"-" + digits + "e-1048575", -7.777777777777778},
      {zeros + "1.5", 1.5},
      {"0." + zeros + "1e1048577", 1},
      {"0." + zeros + "1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.left(40).toStdString());
    const double fromText = PlotNumbers::leadingNumber(c.text);
    EXPECT_EQ(PlotNumbers::leadingNumber(QByteArrayView(c.text.toLatin1())), fromText);
    EXPECT_DOUBLE_EQ(fromText, c.value);
    // -0.0 and 0 compare equal, so only the sign bit shows that "-1e-999" keeps its minus.
    EXPECT_EQ(std::signbit(fromText), std::signbit(c.value));
  }
}

TEST(LeadingNumber, FullStopWhateverTheLocale) {
  const DecimalCommaLocale comma;
  // Stops here if the locale could not be set, since the checks below would then prove nothing.
  ASSERT_TRUE(comma.error().isEmpty()) << comma.error().toStdString();
  EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(u"21.5"), 21.5);
  EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(u"21,5"), 21);
}

}  // namespace
