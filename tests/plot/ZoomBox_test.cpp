/*
 * Checks the geometry of a zoom drag: the axis limits it yields, the frame drawn meanwhile and the
 * anchor of the content inside it. The two drag points may come in any order, so limits sorts them
 * while frame keeps the direction as a signed size.
 */
#include "plot/ZoomBox.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(ZoomBoxTest, XIsLimitedToTheDataAndYIsNot) {
  const auto limits = ZoomBox::limits({80, 30}, {-20, -5}, 0, 50);
  ASSERT_TRUE(limits);
  EXPECT_DOUBLE_EQ(limits->xMin, 0);
  EXPECT_DOUBLE_EQ(limits->xMax, 50);
  EXPECT_DOUBLE_EQ(limits->yMin, -5);
  EXPECT_DOUBLE_EQ(limits->yMax, 30);
}

// The smallest accepted side lies between 0.00005 and 0.0002, and one short side is enough to
// refuse. NaN must be refused too.
TEST(ZoomBoxTest, TooSmallOrOutsideTheDataIsRefused) {
  const struct {
    QPointF start, end;
    bool zooms;
  } cases[] = {
      {{10, 10}, {10.00005, 20}, false},  // too narrow
      {{10, 10}, {20, 10.00005}, false},  // too low
      {{10, 10}, {10.0002, 10.0002}, true},
      {{60, 10}, {70, 20}, false},  // wholly right of the data: upper below lower
      {{-30, 10}, {-20, 20}, false},
      {{NAN, 10}, {20, 20}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZoomBox::limits(c.start, c.end, 0, 50).has_value(), c.zooms)
        << c.start.x() << "," << c.end.x();
}

TEST(ZoomBoxTest, FrameStartsAtThePressAndStopsAtTheEdge) {
  const QRectF bounds(0, 0, 100, 80);
  EXPECT_EQ(ZoomBox::frame({20, 20}, {50, 60}, bounds), QRectF(20, 20, 30, 40));
  // Dragged left and beyond the edges: the far corner stops at the bounds.
  EXPECT_EQ(ZoomBox::frame({20, 20}, {-30, 200}, bounds), QRectF(20, 20, -20, 60));
  // Each coordinate is 1 when the drag runs towards smaller values on that axis, else 0.
  EXPECT_EQ(ZoomBox::contentAnchor({20, 20}, {50, 60}), QPointF(0, 0));
  EXPECT_EQ(ZoomBox::contentAnchor({20, 20}, {10, 10}), QPointF(1, 1));
  EXPECT_EQ(ZoomBox::contentAnchor({20, 20}, {20, -5}), QPointF(0, 1));
}

}  // namespace
