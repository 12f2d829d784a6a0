#include "app/ReadingSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Parts = ReadingSchedule::Parts;

TEST(ReadingSchedule, IntervalsSplitIntoRoundedParts) {
  struct Case {
    double interval;
    Parts parts;
  };
  const Case cases[] = {
      {89.5, {0, 1, 30, 90}},  // half away from zero
      {15.0, {0, 0, 15, 15}},  //
      {3725.4, {1, 2, 5, 3725}},
      {0.4, {0, 0, 0, 0}},
      {std::nan(""), {0, 0, 0, 0}},
      // Beyond 64 bits the total saturates instead of wrapping.
      {1e300, {2562047788015215, 30, 7, std::numeric_limits<qint64>::max()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    EXPECT_EQ(ReadingSchedule::split(c.interval), c.parts);
  }
}

TEST(ReadingSchedule, TheSheetsPartsGiveAtLeastFiveSeconds) {
  EXPECT_EQ(ReadingSchedule::sheetInterval(0, 0, 3), 5.0);
  EXPECT_EQ(ReadingSchedule::sheetInterval(1, 2, 5), 3725.0);
  EXPECT_EQ(ReadingSchedule::sheetInterval(0, -10, 0), 5.0);
  // Products too large for 64 bits are taken in double rather than wrapped to a negative.
  const qint64 huge = std::numeric_limits<qint64>::max();
  EXPECT_EQ(ReadingSchedule::intervalSeconds(huge, 0, 0), double(huge) * 3600.0);
  EXPECT_EQ(ReadingSchedule::displayText(0, 0, 0), ReadingSchedule::displayText(0, 0, 5));
}

TEST(ReadingSchedule, WhatFollowsAResetOrAChange) {
  using After = ReadingSchedule::AfterReset;
  EXPECT_EQ(ReadingSchedule::afterReset(false, true), After::Alert);
  EXPECT_EQ(ReadingSchedule::afterReset(false, false), After::Alert);
  EXPECT_EQ(ReadingSchedule::afterReset(true, true), After::StartupDelay);
  EXPECT_EQ(ReadingSchedule::afterReset(true, false), After::Connected);
  EXPECT_EQ(ReadingSchedule::afterChange(true), ReadingSchedule::Next::StartupDelay);
  EXPECT_EQ(ReadingSchedule::afterChange(false), ReadingSchedule::Next::Nothing);

  ReadingSchedule schedule;
  EXPECT_EQ(schedule.startupDelay(), 4.0);
  schedule.setStartupDelay(0.5);
  EXPECT_EQ(schedule.startupDelay(), 0.5);
}

}  // namespace
