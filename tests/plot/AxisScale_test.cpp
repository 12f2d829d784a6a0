#include "plot/AxisScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr quint64 kDec = AxisScale::kDecimalStyle;
constexpr quint64 kSci = AxisScale::kScientificStyle;

TEST(AxisScale, ExamplesAndBranchBoundaries) {
  const struct {
    const char* name;
    double lo, hi;
    int n;
    AxisScale expected;  // style, major interval, decimals, minimum, maximum
  } cases[] = {
      {"x 0..100", 0, 100, 7, {kDec, 15, 1, 0, 105}},
      {"x one hour", 0, 3600, 7, {kDec, 515, 1, 0, 3605}},
      {"x 0..600 s", 0, 600, 7, {kDec, 86, 1, 0, 602}},
      {"y 20.5..25.25", 20.5, 25.25, 10, {kDec, 0.475, 2, 20.5, 25.25}},
      {"y 10..10.25", 10, 10.25, 10, {kDec, 0.025, 3, 10, 10.25}},
      {"y 0.02..0.5", 0.02, 0.5, 10, {kSci, 0.048, 3, 0, 0.528}},
      {"y -5..40", -5, 40, 10, {kDec, 5, 1, -5, 40}},
      // |lo| exactly 1 is not scientific; the step then is 0.1 (hundredths).
      {"lo exactly 1", 1, 1.5, 10, {kDec, 0.05, 2, 1, 1.5}},
      {"hi exactly -1", -1.5, -1, 10, {kDec, 0.05, 2, -1.5, -1}},
      // A step of exactly 0.05 takes the hundredths branch, exactly 1 the whole-number branch.
      {"step exactly 0.05", 2, 2.5, 10, {kDec, 0.05, 2, 2, 2.5}},
      {"step just under 0.05", 2, 2.4375, 10, {kDec, 0.0438, 3, 2, 2.438}},
      {"step exactly 1", 2, 12, 10, {kDec, 1, 1, 2, 12}},
      {"step just under 1", 2, 11.75, 10, {kDec, 0.975, 2, 2, 11.75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AxisScale> s = AxisScale::fromRange(c.lo, c.hi, c.n);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->labelNumberStyle, c.expected.labelNumberStyle);
    EXPECT_NEAR(s->majorInterval, c.expected.majorInterval, 1e-9);
    EXPECT_EQ(s->decimals, c.expected.decimals);
    EXPECT_NEAR(s->minimum, c.expected.minimum, 1e-9);
    EXPECT_NEAR(s->maximum, c.expected.maximum, 1e-9);
  }
}

// A single value is widened, so the chart never gets an interval of 0 or a limit that is not a
// number (0 / 0 for a value of 0).
TEST(AxisScale, SingleValueIsWidened) {
  const struct {
    double value;
    double lo, hi;  // the widened range that the arithmetic then scales
  } cases[] = {{21.5, 20.5, 22.5}, {0, -0.5, 0.5}, {-0.25, -0.75, 0.25}, {1, 0.5, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<AxisScale> widened = AxisScale::fromRange(c.value, c.value, 10);
    ASSERT_TRUE(widened);
    EXPECT_EQ(widened, AxisScale::fromRange(c.lo, c.hi, 10));
    EXPECT_GT(widened->majorInterval, 0);
    EXPECT_LT(widened->minimum, c.value);
    EXPECT_GT(widened->maximum, c.value);
  }
}

TEST(AxisScale, NothingToScale) {
  constexpr double kBig = 3.4028234663852886e38;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(AxisScale::fromRange(kBig, -kBig, 7));  // limits that no value reached
  EXPECT_FALSE(AxisScale::fromRange(0, kInf, 7));
  EXPECT_FALSE(AxisScale::fromRange(std::nan(""), 1, 7));
  EXPECT_FALSE(AxisScale::fromRange(-1.7e308, 1.7e308, 10));  // the span overflows
}

}  // namespace
