#include "chart/ChartAxis.h"
#include "chart/ChartNumberFormatter.h"
#include "chart/ChartScaleMap.h"
#include "chart/ChartTicks.h"
#include "chart/ChartTimeFormatter.h"

#include "ZoneAndLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(FixedIntervalTicks, MajorsAtMultiplesInsideTheRange) {
  const struct {
    ChartRange range;
    double interval;
    QList<double> major;
  } cases[] = {
      {{0, 105}, 15, {0, 15, 30, 45, 60, 75, 90, 105}},
      {{-5, 45}, 5, {-5, 0, 5, 10, 15, 20, 25, 30, 35, 40}},
      {{1, 2}, 0.5, {1, 1.5, 2, 2.5, 3}},
      {{3, -2}, 0.5, {1, 1.5, 2, 2.5, 3}},  // a negative length runs the other way
      {{0.1, 0.2}, 1, {}},
      {{20.5, 4.75}, 0.475, {20.425 + 0.475, 20.9 + 0.475, 21.375 + 0.475}},  // checked by count
      {{0, 10}, 0, {}},
      {{0, 10}, -1, {}},
      {{0, 10}, kNaN, {}},
      {{kNaN, 10}, 1, {}},
      {{0, kInf}, 1, {}},
      {{-3.4e38, 6.8e38}, 0.5, {}},  // no point in the range: far too many
  };
  for (const auto& c : cases) {
    const ChartTicks ticks = ChartTicks::fixedInterval(c.range, c.interval, 0);
    if (c.range.location() == 20.5) {
      EXPECT_EQ(ticks.major.size(), 10);  // multiples of 0.475 from 20.9 to 25.175
      EXPECT_NEAR(ticks.major.first(), 44 * 0.475, 1e-9);
      continue;
    }
    ASSERT_EQ(ticks.major.size(), c.major.size()) << c.range.location() << " " << c.interval;
    for (qsizetype i = 0; i < ticks.major.size(); ++i)
      EXPECT_NEAR(ticks.major[i], c.major[i], 1e-12);
  }
}

// Counting stays in whole numbers: an interval below the spacing of doubles at the range's
// magnitude gives no ticks (it once looped for ever), and so does one with more majors than
// allowed.
TEST(FixedIntervalTicks, BoundedAtAnyMagnitude) {
  const struct {
    ChartRange range;
    double interval;
    int maxMajor;
    qsizetype majors;
  } cases[] = {
      {{1e16, 6}, 0.6, ChartTicks::kMaxTicks, 0},
      {{2e15 - 1, 2}, 0.2, ChartTicks::kMaxTicks, 0},
      {{1e17, 160}, 10, ChartTicks::kMaxTicks, 0},
      {{1e17, 320}, 32, ChartTicks::kMaxTicks, 11},
      {{9007199254740990.0, 4}, 1, ChartTicks::kMaxTicks, 0},
      {ChartRange::between(-1e308, 1e308), 1e307, ChartTicks::kMaxTicks, 21},
      {ChartRange::between(-1.7e308, 1.7e308), 1.7e307, ChartTicks::kMaxTicks, 21},
      {{0, 4e-320}, 4e-321, ChartTicks::kMaxTicks, 10},  // subnormals: 4e-321 is a bit more
      {{0, 100}, 1, 50, 0},
      {{0, 100}, 1, 200, 101},
      {{5, 0}, 1, ChartTicks::kMaxTicks, 1},
      // Minors past the outermost majors would round beyond the largest double.
      {ChartRange::between(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
       3.6e307, ChartTicks::kMaxTicks, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.range.location() << " to " << c.range.end() << " by " << c.interval);
    const ChartTicks ticks = ChartTicks::fixedInterval(c.range, c.interval, 4, 0, c.maxMajor);
    EXPECT_EQ(ticks.major.size(), c.majors);
    for (qsizetype i = 1; i < ticks.major.size(); ++i)
      EXPECT_LT(ticks.major[i - 1], ticks.major[i]);
    EXPECT_LE(ticks.minor.size(), 4 * (c.majors + 1));
    for (double v : ticks.major + ticks.minor) EXPECT_TRUE(std::isfinite(v)) << v;
  }
}

TEST(FixedIntervalTicks, MinorsBetweenMajorsAndEdgesExact) {
  const ChartTicks ticks = ChartTicks::fixedInterval({0, 1}, 0.5, 4);
  EXPECT_EQ(ticks.major, (QList<double>{0, 0.5, 1}));
  ASSERT_EQ(ticks.minor.size(), 8);
  EXPECT_DOUBLE_EQ(ticks.minor[0], 0.1);
  EXPECT_DOUBLE_EQ(ticks.minor[4], 0.6);

  // Minors before the first major count when they are inside the range.
  const ChartTicks offset = ChartTicks::fixedInterval({0.25, 1}, 1, 1);
  EXPECT_EQ(offset.major, (QList<double>{1}));
  EXPECT_EQ(offset.minor, (QList<double>{0.5}));

  // 0.1 * 3 is not exactly 0.3: a rounding error on the edge still gives the tick, and a zero tick
  // is a clean zero.
  const ChartTicks edges = ChartTicks::fixedInterval({-0.3, 0.6}, 0.1, 0);
  EXPECT_EQ(edges.major.size(), 7);
  EXPECT_EQ(edges.major[3], 0.0);
  EXPECT_FALSE(std::signbit(edges.major[3]));
}

TEST(FixedIntervalTicks, AxisPolicyNoneGivesNone) {
  ChartAxis axis(ChartCoordinate::X);
  axis.setMajorIntervalLength(1);
  axis.setMinorTicksPerInterval(1);
  EXPECT_EQ(axis.ticks({0, 2}).major.size(), 3);
  axis.setLabelingPolicy(ChartLabelingPolicy::None);
  EXPECT_TRUE(axis.ticks({0, 2}).major.isEmpty());
}

// Ticks are drawn whole points long across the axis line, the odd point outside the plot area
// (where the labels stand clear of it); a negative length draws none.
TEST(FixedIntervalTicks, LengthsSplitInWholePointsAcrossTheAxisLine) {
  const struct {
    double length;
    int inside, outside;
  } cases[] = {{5, 2, 3}, {4, 2, 2}, {4.6, 2, 3}, {1, 0, 1}, {0.4, 0, 0}, {0, 0, 0}, {-3, 0, 0}};
  for (const auto& c : cases) {
    ChartAxis axis(ChartCoordinate::Y);
    axis.setMajorTickLength(c.length);
    axis.setMinorTickLength(c.length);
    EXPECT_EQ(axis.majorTickInside(), c.inside) << c.length;
    EXPECT_EQ(axis.majorTickOutside(), c.outside) << c.length;
    EXPECT_EQ(axis.minorTickInside(), c.inside) << c.length;
    EXPECT_EQ(axis.minorTickOutside(), c.outside) << c.length;
  }
}

TEST(ScaleMap, TransformsBothWays) {
  const ChartScaleMap map({10, 20}, 5, 200);
  EXPECT_DOUBLE_EQ(map.transform(10), 5);
  EXPECT_DOUBLE_EQ(map.transform(30), 205);
  EXPECT_DOUBLE_EQ(map.transform(20), 105);
  EXPECT_DOUBLE_EQ(map.invTransform(105), 20);
  EXPECT_DOUBLE_EQ(map.invTransform(map.transform(17.25)), 17.25);

  const ChartScaleMap reversed({30, -20}, 0, 100);
  EXPECT_DOUBLE_EQ(reversed.transform(30), 0);
  EXPECT_DOUBLE_EQ(reversed.transform(10), 100);

  for (const ChartRange& r : {ChartRange{4, 0}, ChartRange{kNaN, 1}, ChartRange{0, kInf}}) {
    const ChartScaleMap flat(r, 10, 100);
    EXPECT_DOUBLE_EQ(flat.transform(123), 60);  // the middle, never NaN
    EXPECT_TRUE(std::isfinite(flat.transform(kNaN)));
  }
  EXPECT_DOUBLE_EQ(ChartScaleMap({4, 0}, 10, 100).invTransform(77), 4);
  EXPECT_DOUBLE_EQ(ChartScaleMap({4, 2}, 10, 0).invTransform(77), 4);
}

class LabelFormatters : public ::testing::Test {
 protected:
  void SetUp() override { useZoneAndLocale("America/New_York", "en_US"); }
};

TEST_F(LabelFormatters, NumberStylesAndDigits) {
  const struct {
    int style, minFraction, maxFraction, minInteger;
    double value;
    const char* text;
  } cases[] = {
      {1, 2, 2, -1, 20.5, "20.50"},
      {1, 1, 1, -1, 1234.56, "1,234.6"},
      {1, 3, 3, -1, -0.025, "-0.025"},
      {4, 3, 3, -1, 0.048, "4.800E-2"},
      {4, 3, 3, -1, 0, "0.000E0"},
      {0, 1, 1, -1, 1234.5, "1234.5"},  // no grouping without a style
      {0, 1, 1, 1, 0.5, "0.5"},
      {0, 2, 1, -1, 3, "3.00"},  // a larger minimum wins
  };
  for (const auto& c : cases) {
    ChartNumberFormatter f(c.style);
    if (c.maxFraction >= 0) f.setMaximumFractionDigits(c.maxFraction);
    if (c.minFraction >= 0) f.setMinimumFractionDigits(c.minFraction);
    if (c.minInteger >= 0) f.setMinimumIntegerDigits(c.minInteger);
    EXPECT_EQ(f.stringForValue(c.value), QString::fromUtf8(c.text)) << c.style << " " << c.value;
  }
  ChartNumberFormatter decimal(1);  // the style's own defaults: up to three fraction digits
  EXPECT_EQ(decimal.stringForValue(2.34567), "2.346");
  decimal.setNumberStyle(4);
  EXPECT_EQ(decimal.stringForValue(1500), "1.5E3");
}

TEST_F(LabelFormatters, SecondsAfterAReferenceDate) {
  const QDateTime ref = local(2019, 6, 4, 9, 30);
  const ChartTimeFormatter time("h:mm:ss a", ref);
  EXPECT_EQ(time.stringForValue(0), "9:30:00 AM");
  EXPECT_EQ(time.stringForValue(90.5), "9:31:30 AM");
  EXPECT_EQ(time.stringForValue(-3600), "8:30:00 AM");
  EXPECT_EQ(ChartTimeFormatter("ccc d\nh:mm a", ref).stringForValue(86400), "Wed 5\n9:30 AM");
  EXPECT_EQ(ChartTimeFormatter("ccc\nh:mm a\nMM/dd/yyyy", ref).stringForValue(0),
            "Tue\n9:30 AM\n06/04/2019");
  EXPECT_EQ(time.stringForValue(kNaN), "");
  EXPECT_EQ(time.stringForValue(1e300), "");
  EXPECT_EQ(ChartTimeFormatter("h:mm a", QDateTime()).stringForValue(0), "");
}

TEST_F(LabelFormatters, AxisLabelsThroughItsFormatter) {
  ChartAxis axis(ChartCoordinate::Y);
  EXPECT_EQ(axis.labelForValue(2), "2.0");  // without a formatter: one fraction digit
  auto f = std::make_shared<ChartNumberFormatter>(1);
  f->setMinimumFractionDigits(2);
  f->setMaximumFractionDigits(2);
  axis.setLabelFormatter(f);
  EXPECT_EQ(axis.labelForValue(2), "2.00");
}
