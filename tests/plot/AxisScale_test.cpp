#include "plot/AxisScale.h"

#include "chart/ChartScaleMap.h"
#include "chart/ChartTicks.h"

#include <gtest/gtest.h>

#include <cmath>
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
}

// Whatever two finite values bound the data, the axis covers them with a few distinct ticks, and
// the map puts both inside the view: no endless tick loop, no point off the chart.
TEST(AxisScale, ExtremePairsGiveFewDistinctTicksAroundEveryValue) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  const double p53 = 9007199254740992.0;
  const struct {
    double lo, hi;
  } cases[] = {
      {-1e308, 1e308},
      {-1e308, 1.7e308},
      {-kMax, kMax},
      {1e308, 1e308},
      {-kMax, -kMax},
      {kMax, kMax},
      {p53 - 1, p53 + 2},
      {p53 - 1, p53 - 1},
      {p53, std::nextafter(p53, 1e300)},
      {2e15, 2e15},
      {1e16, 1e16 + 2},
      {1e16, 1e16 + 6},
      {1e300, std::nextafter(1e300, 1e301)},
      {4e-320, 4e-320},
      {0, 4e-320},
      {kTiny, 2 * kTiny},
      {-kTiny, kTiny},
      {0, 0},
      {-1e-300, 1e-300},
      {-1e308, 4e-320},
  };
  for (const int n : {7, 10}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi << " in " << n);
      const std::optional<AxisScale> s = AxisScale::fromRange(c.lo, c.hi, n);
      ASSERT_TRUE(s);
      EXPECT_LE(s->minimum, c.lo);
      EXPECT_GE(s->maximum, c.hi);
      EXPECT_GT(s->majorInterval, 0);
      const ChartRange range = ChartRange::between(s->minimum, s->maximum);
      const ChartTicks ticks = ChartTicks::fixedInterval(range, s->majorInterval, 5);
      EXPECT_GE(ticks.major.size(), 2);
      EXPECT_LE(ticks.major.size(), n + 2);  // rounded outward: at most one interval more
      for (qsizetype i = 1; i < ticks.major.size(); ++i)
        EXPECT_LT(ticks.major[i - 1], ticks.major[i]);
      EXPECT_LE(ticks.minor.size(), 5 * (n + 2));
      const ChartScaleMap map(range, 0, 500);
      for (const double v : {c.lo, c.hi, c.lo / 2 + c.hi / 2}) {
        EXPECT_GE(map.transform(v), 0) << v;
        EXPECT_LE(map.transform(v), 500) << v;
      }
      EXPECT_LT(map.transform(c.lo), map.transform(c.hi) + 1e-9);
    }
  }
}

// The range of the two reproduced hangs: one value, and values a few doubles apart.
TEST(AxisScale, NarrowRangesOfLargeValuesAreWidenedToWholeTicks) {
  const std::optional<AxisScale> constant = AxisScale::fromRange(2e15, 2e15, 10);
  ASSERT_TRUE(constant);
  EXPECT_EQ(constant->minimum, 2e15 - 5);
  EXPECT_EQ(constant->maximum, 2e15 + 5);
  EXPECT_EQ(constant->majorInterval, 1);

  const std::optional<AxisScale> near = AxisScale::fromRange(1e16, 1e16 + 6, 10);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->majorInterval, 8);
  EXPECT_EQ(near->decimals, 1);
  EXPECT_EQ(std::fmod(near->minimum, 8), 0);
}

}  // namespace
