/*
 * Checks how date labels are chosen: the pattern for a time span, the finer pattern used when
 * neighbouring ticks would read the same, and the title lines that name the days covered. The
 * functions get their dates and spans directly, so no plot has to be loaded. Zone and language are
 * fixed because calendar days and their names depend on them.
 */
#include "plot/PlotDateLabels.h"

#include <gtest/gtest.h>

#include "ZoneAndLocale.h"

namespace {

class PlotDateLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override { useZoneAndLocale("Europe/Berlin", "en_US"); }
};

// Seconds are shown up to and including 600 s within one day. Crossing midnight matters more than
// length: two hours from 23:00 already need the day in the label.
TEST_F(PlotDateLabelsTest, PatternFollowsTheSpan) {
  const QDateTime noon = local(2019, 6, 4, 12);
  const struct {
    const char* name;
    QDateTime from, to;
    QString expected;
  } cases[] = {
      {"600 s in a day", noon, noon.addSecs(600), "h:mm:ss a"},
      {"601 s in a day", noon, noon.addSecs(601), "h:mm a"},
      {"across midnight", local(2019, 6, 4, 23), local(2019, 6, 5, 1), "ccc d\nh:mm a"},
      {"across months", local(2019, 6, 30, 23), local(2019, 7, 1, 1), "ccc\nh:mm a\nMM/dd/yyyy"},
      {"across the year", local(2019, 12, 31, 22), local(2020, 1, 1, 2), "ccc\nh:mm a\nMM/dd/yyyy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlotDateLabels::pattern(c.from, c.to, double(c.from.secsTo(c.to))), c.expected);
  }
}

TEST_F(PlotDateLabelsTest, DistinctPatternStopsAtHundredths) {
  const QDateTime noon = local(2019, 6, 4, 12);
  // Majors a millisecond apart: even hundredths repeat, and hundredths are the finest.
  EXPECT_EQ(PlotDateLabels::distinctPattern("h:mm:ss a", noon, 0, 0.01, 0.001), "h:mm:ss.SS a");
  // No majors, or one: nothing to tell apart.
  EXPECT_EQ(PlotDateLabels::distinctPattern("h:mm a", noon, 0.2, 0.8, 1), "h:mm a");
  EXPECT_EQ(PlotDateLabels::distinctPattern("h:mm a", noon, 0, 0.5, 1), "h:mm a");
}

// Within one month the month and year are written once; across months each end has both, even when
// the year is the same.
TEST_F(PlotDateLabelsTest, TitleNamesTheDays) {
  const struct {
    const char* name;
    QDateTime from, to;
    QString expected;
  } cases[] = {
      {"one day", local(2019, 6, 4, 8), local(2019, 6, 4, 18), "Lab\nTuesday June 04, 2019"},
      {"one month", local(2019, 6, 4, 8), local(2019, 6, 9, 18), "Lab\nJune 4 through 9, 2019"},
      {"two months", local(2019, 6, 4), local(2019, 7, 2), "Lab\nJune 2019 through July 2019"},
      {"across the year", local(2019, 12, 31, 22), local(2020, 1, 1, 2),
       "Lab\nDecember 2019 through January 2020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlotDateLabels::title("Lab", c.from, c.to), c.expected);
  }
}

}  // namespace
