/*
 * Checks the arithmetic that puts a chart on a page. The layout size is the view's size raised to
 * a minimum; fittedRect() then scales a layout evenly and centres it in the print rectangle. A
 * table of pages runs as separately named tests, and sizes that cannot be fitted must give an
 * empty rectangle.
 */
#include "chart/ChartPrintGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FitCase {
  const char* name;
  QSizeF layout;
  QRectF printRect;
  QRectF expected;
};

// Printable areas of Letter (612 x 792) and A4 (595 x 842) with the default margins of one inch at
// the sides and 1.25 inches at top and bottom, upright and turned.
const FitCase kFitCases[] = {
    {"LetterPortrait", {960, 600}, {0, 0, 468, 612}, {0, 159.75, 468, 292.5}},
    {"LetterLandscape", {960, 600}, {0, 0, 648, 432}, {0, 13.5, 648, 405}},
    {"A4Portrait", {960, 600}, {0, 0, 451, 662}, {0, 190.0625, 451, 281.875}},
    {"A4Landscape", {960, 600}, {0, 0, 698, 415}, {17, 0, 664, 415}},
    {"HalfScale", {960, 600}, {0, 0, 234, 306}, {0, 79.875, 234, 146.25}},
    {"TallLayoutOnWidePaper", {400, 800}, {0, 0, 648, 432}, {216, 0, 216, 432}},
    {"SameProportions", {936, 1224}, {0, 0, 468, 612}, {0, 0, 468, 612}},
    {"OffsetPrintRect", {100, 100}, {10, 20, 200, 100}, {60, 20, 100, 100}},
};

class FittedRect : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedRect, KeepsProportionsIsCentredAndInsideThePrintRect) {
  const FitCase& c = GetParam();
  // The smaller of the two ratios sets the scale. LetterPortrait has 468 / 960 = 0.4875 against
  // 612 / 600 = 1.02, so the height is 600 * 0.4875 = 292.5 and y is (612 - 292.5) / 2 = 159.75.
  const QRectF fitted = ChartPrintGeometry::fittedRect(c.layout, c.printRect);
  EXPECT_DOUBLE_EQ(fitted.x(), c.expected.x());
  EXPECT_DOUBLE_EQ(fitted.y(), c.expected.y());
  EXPECT_DOUBLE_EQ(fitted.width(), c.expected.width());
  EXPECT_DOUBLE_EQ(fitted.height(), c.expected.height());
  EXPECT_NEAR(fitted.width() / fitted.height(), c.layout.width() / c.layout.height(), 1e-12);
  EXPECT_NEAR(fitted.center().x(), c.printRect.center().x(), 1e-9);
  EXPECT_NEAR(fitted.center().y(), c.printRect.center().y(), 1e-9);
  // The fitted rectangle shares edges with the print rectangle, so rounding could put one just
  // outside without this slack.
  EXPECT_TRUE(c.printRect.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(fitted));
  // As large as fits: it touches the print rectangle on one side.
  EXPECT_TRUE(std::abs(fitted.width() - c.printRect.width()) < 1e-9 ||
              std::abs(fitted.height() - c.printRect.height()) < 1e-9);
}

// GoogleTest builds test names from these strings, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Pages, FittedRect, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartPrintGeometryTest, NothingFitsAnEmptyLayoutOrPrintRect) {
  EXPECT_TRUE(ChartPrintGeometry::fittedRect({0, 600}, {0, 0, 468, 612}).isEmpty());
  EXPECT_TRUE(ChartPrintGeometry::fittedRect({960, 600}, {0, 0, 0, 612}).isEmpty());
  EXPECT_TRUE(ChartPrintGeometry::fittedRect({960, 600}, QRectF()).isEmpty());
  EXPECT_TRUE(
      ChartPrintGeometry::fittedRect({std::numeric_limits<double>::infinity(), 600}, {0, 0, 1, 1})
          .isEmpty());
}

TEST(ChartPrintGeometryTest, LayoutIsTheViewsSizeNeverBelowTheMinimum) {
  EXPECT_EQ(ChartPrintGeometry::layoutSize({960, 600}, {920, 560}), QSizeF(960, 600));
  // Each dimension is raised by itself, so the proportions may change: 500 becomes 920 while 700
  // stays.
  EXPECT_EQ(ChartPrintGeometry::layoutSize({500, 700}, {920, 560}), QSizeF(920, 700));
  EXPECT_EQ(ChartPrintGeometry::layoutSize({0, 0}, {920, 560}), QSizeF(920, 560));
  EXPECT_EQ(ChartPrintGeometry::layoutSize({960, 600}, {0, 0}), QSizeF(960, 600));
}

}  // namespace
