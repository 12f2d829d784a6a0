#include "plot/LeadingNumber.h"

#include <gtest/gtest.h>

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
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(c.text), c.value) << c.text.toStdString();
  EXPECT_EQ(PlotNumbers::leadingNumber(u"1e999"), HUGE_VAL);
  EXPECT_EQ(PlotNumbers::leadingNumber(u"-1e999"), -HUGE_VAL);
}

TEST(LeadingNumber, FullStopWhateverTheLocale) {
  const DecimalCommaLocale comma;
  ASSERT_TRUE(comma.error().isEmpty()) << comma.error().toStdString();
  EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(u"21.5"), 21.5);
  EXPECT_DOUBLE_EQ(PlotNumbers::leadingNumber(u"21,5"), 21);
}

}  // namespace
