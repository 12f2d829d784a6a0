/*
 * Checks that clipping a polyline to a rectangle returns its visible stretches in order, one
 * polygon for each unbroken stretch and none when nothing shows.
 */
#include "chart/ChartLineClip.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ClipCase {
  const char* name;
  QList<QPointF> line;
  QList<QPolygonF> pieces;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The rectangle is (0, 0) to (10, 10).
TEST(LineClip, KeepsWhatCanBeSeen) {
  const QRectF rect(0, 0, 10, 10);
  // In the two-piece case the span at y = 30 vanishes and its neighbours are cut at y = 10. In the
  // overflow case 1e308 - -1e308 exceeds the largest double, so that span is dropped, while the
  // next, from 1e308 to 5, enters at x = 10.
  const ClipCase cases[] = {
      {"inside, as it is", {{1, 1}, {5, 5}, {9, 2}}, {QPolygonF{{1, 1}, {5, 5}, {9, 2}}}},
      {"cut at both edges", {{-10, 5}, {20, 5}}, {QPolygonF{{0, 5}, {10, 5}}}},
      {"leaves and comes back: two pieces",
       {{2, 2}, {2, 30}, {8, 30}, {8, 2}},
       {QPolygonF{{2, 2}, {2, 10}}, QPolygonF{{8, 10}, {8, 2}}}},
      {"wholly outside", {{-5, -5}, {-1, 20}, {30, 30}}, {}},
      {"a far point of a deep zoom", {{5, 5}, {1e300, 5}}, {QPolygonF{{5, 5}, {10, 5}}}},
      {"points that are not finite split the line",
       {{1, 1}, {2, 2}, {kNaN, 3}, {4, 4}, {5, 5}, {kInf, 1}, {6, 6}},
       {QPolygonF{{1, 1}, {2, 2}}, QPolygonF{{4, 4}, {5, 5}}}},
      {"a span that overflows is left out; the next is cut on the edge",
       {{-1e308, 5}, {1e308, 5}, {5, 5}, {6, 6}},
       {QPolygonF{{10, 5}, {5, 5}, {6, 6}}}},
      {"a single point draws nothing", {{5, 5}}, {}},
  };
  for (const ClipCase& c : cases) {
    EXPECT_EQ(ChartLineClip::clip(c.line, rect), c.pieces) << c.name;
  }
}
