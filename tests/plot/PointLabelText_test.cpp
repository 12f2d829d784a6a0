/*
 * Checks the label text of a plotted point: the series name, a line break, then x and y parted by
 * a comma. Grouping marks and AM/PM depend on the locale, so the fixture sets zone and locale
 * before each test.
 */
#include "plot/PointLabelText.h"

#include <gtest/gtest.h>

#include "ZoneAndLocale.h"

namespace {

class PointLabelTextTest : public ::testing::Test {
 protected:
  void SetUp() override { useZoneAndLocale("UTC", "en_US"); }
};

TEST_F(PointLabelTextTest, NumericPlotShowsXWithItsDecimalsAndYInItsStyle) {
  PointLabelText::XFormat numeric{1, 2, 2, {}, {}};
  EXPECT_EQ(PointLabelText::text("TempC", 0.5, 21.25, numeric, 1), "TempC\n0.50, 21.25");
  EXPECT_EQ(PointLabelText::text("TempC", 12345.678, 1234.5678, numeric, 1),
            "TempC\n12345.68, 1,234.568");
  EXPECT_EQ(PointLabelText::text("RH", 3, 0.025, numeric, 4), "RH\n3.00, 2.5E-2");
}

TEST_F(PointLabelTextTest, DatePlotShowsTheReferenceDatePlusXInThePattern) {
  const PointLabelText::XFormat date{0, 1, 1, "h:mm:ss a",
                                     QDateTime(QDate(2019, 6, 4), QTime(10, 0))};
  // x counts seconds here: 10:00:00 plus 90 gives 10:01:30.
  EXPECT_EQ(PointLabelText::text("TempF", 90, 70.5, date, 1), "TempF\n10:01:30 AM, 70.5");
}

}  // namespace
