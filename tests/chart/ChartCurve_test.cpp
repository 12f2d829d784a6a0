#include "chart/ChartCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <QLineF>

namespace {

// Every input point appears in the curve, in order.
void expectThroughEveryPoint(const QList<QPointF>& points, const QList<QPointF>& curve) {
  qsizetype at = 0;
  for (const QPointF& p : points) {
    while (at < curve.size() && curve[at] != p) ++at;
    ASSERT_LT(at, curve.size()) << "missing point " << p.x() << "," << p.y();
    ++at;
  }
}

double longestStep(const QList<QPointF>& curve) {
  double longest = 0;
  for (qsizetype i = 1; i < curve.size(); ++i) {
    longest = std::max(
        longest, std::hypot(curve[i].x() - curve[i - 1].x(), curve[i].y() - curve[i - 1].y()));
  }
  return longest;
}

}  // namespace

TEST(SmoothCurve, PassesThroughEveryPointDenselySampled) {
  const QList<QList<QPointF>> cases{
      {{0, 0}, {10, 50}, {20, 20}, {30, 80}, {40, 80}, {50, 0}},  // x increasing: monotone cubic
      {{0, 0}, {30, 30}, {10, 60}, {40, 90}, {0, 100}},           // x back and forth: Catmull-Rom
      {{0, 0}, {0, 10}, {5, 10}, {5, 10}, {20, 0}},               // repeated x and points
      {{0, 0}, {1000, 1}, {1001, 500}},                           // long and short pieces
  };
  for (const auto& points : cases) {
    const QList<QPointF> curve = ChartCurve::smoothCurve(points, 2.0);
    expectThroughEveryPoint(points, curve);
    EXPECT_GT(curve.size(), points.size());
    EXPECT_LE(longestStep(curve), 1.5 * std::max(2.0, longestStep(points) / 256));
    EXPECT_EQ(curve.first(), points.first());
    EXPECT_EQ(curve.last(), points.last());
  }
}

TEST(SmoothCurve, StepFollowsTheViewScale) {
  const QList<QPointF> points{{0, 0}, {100, 100}, {200, 0}};
  const QList<QPointF> coarse = ChartCurve::smoothCurve(points, 10);
  const QList<QPointF> fine = ChartCurve::smoothCurve(points, 1);
  EXPECT_LE(longestStep(coarse), 1.5 * 10);
  EXPECT_LE(longestStep(fine), 1.5 * 1);
  EXPECT_GT(fine.size(), 5 * coarse.size());
}

TEST(SmoothCurve, VertexBudgetFollowsTheViewNotTheData) {
  // 2001 points over 800 view units: smooth, and jagged as a thinned long file is. With a budget
  // of two vertices per unit along x both stay near 2 x 800 vertices plus the points themselves,
  // still pass through every point, and spend nothing outside the visible interval.
  QList<QPointF> smooth, jagged;
  for (int i = 0; i <= 2000; ++i) {
    smooth << QPointF(i * 0.4, 200 + 100 * std::sin(i * 0.003));
    jagged << QPointF(i * 0.4, 200 + (i % 2 ? 150 : -150) + 30 * std::sin(i * 0.01));
  }
  ChartCurve::Sampling budget;
  budget.verticesPerX = 2;
  budget.visibleMinX = 0;
  budget.visibleMaxX = 800;
  for (const QList<QPointF>* points : {&smooth, &jagged}) {
    const QList<QPointF> curve = ChartCurve::smoothCurve(*points, budget);
    EXPECT_LE(curve.size(), 2001 + 2 * 800);
    expectThroughEveryPoint(*points, curve);
  }
  EXPECT_GT(ChartCurve::smoothCurve(jagged, 2.0).size(), 20 * 2001);  // unbudgeted: by length
  budget.visibleMinX = 1000;                                          // all of it off to the left
  budget.visibleMaxX = 1800;
  EXPECT_EQ(ChartCurve::smoothCurve(jagged, budget).size(), jagged.size());
  // Sparse points keep a smooth curve: the budget only caps what the step asks for.
  const QList<QPointF> sparse{{0, 0}, {400, 300}, {800, 0}};
  budget.visibleMinX = 0;
  budget.visibleMaxX = 800;
  EXPECT_LE(longestStep(ChartCurve::smoothCurve(sparse, budget)), 3.0);
}

TEST(SmoothCurve, StraightPiecesTakeOneSegment) {
  // Points on a line need no vertices between them; a bend gets enough to stay within the
  // flatness of the curve sampled finely.
  const QList<QPointF> line{{0, 0}, {300, 30}, {600, 60}, {900, 90}};
  ChartCurve::Sampling sampling;
  sampling.flatness = 0.02;
  EXPECT_EQ(ChartCurve::smoothCurve(line, sampling), line);
  const QList<QPointF> bend{{0, 0}, {300, 200}, {600, 0}};
  const QList<QPointF> fine = ChartCurve::smoothCurve(bend, 0.1);
  const QList<QPointF> flat = ChartCurve::smoothCurve(bend, sampling);
  EXPECT_LT(flat.size(), fine.size() / 5);
  expectThroughEveryPoint(bend, flat);
  for (const QPointF& p : fine) {
    double nearest = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < flat.size(); ++i) {
      const QLineF chord(flat[i - 1], flat[i]);
      if (p.x() < chord.x1() || p.x() > chord.x2()) continue;
      const double t = (p.x() - chord.x1()) / chord.dx();
      nearest = std::min(nearest, std::abs(chord.y1() + t * chord.dy() - p.y()));
    }
    EXPECT_LT(nearest, 0.5) << p.x();
  }
}

TEST(SmoothCurve, MonotoneDataDoesNotOvershoot) {
  // A step in sensor data: a plain cubic would swing above 10 and below 0.
  const QList<QPointF> points{{0, 0}, {1, 0}, {2, 10}, {3, 10}, {4, 10}};
  const QList<QPointF> curve = ChartCurve::smoothCurve(points, 0.05);
  for (const QPointF& p : curve) {
    EXPECT_GE(p.y(), -1e-9);
    EXPECT_LE(p.y(), 10 + 1e-9);
  }
  for (qsizetype i = 1; i < curve.size(); ++i) EXPECT_GT(curve[i].x(), curve[i - 1].x());
}

TEST(SmoothCurve, ShortAndBrokenInput) {
  EXPECT_TRUE(ChartCurve::smoothCurve({}, 2).isEmpty());
  EXPECT_EQ(ChartCurve::smoothCurve({{1, 2}}, 2), (QList<QPointF>{{1, 2}}));
  EXPECT_EQ(ChartCurve::smoothCurve({{1, 2}, {3, 4}}, 2), (QList<QPointF>{{1, 2}, {3, 4}}));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const QList<QPointF> broken{{0, 0}, {10, 10}, {20, 0}, {nan, 5}, {30, 0}, {40, 10}, {50, 0}};
  const QList<QPointF> curve = ChartCurve::smoothCurve(broken, 1);
  const auto gaps =
      std::count_if(curve.begin(), curve.end(), [](const QPointF& p) { return std::isnan(p.x()); });
  EXPECT_EQ(gaps, 1);
  expectThroughEveryPoint({{0, 0}, {10, 10}, {20, 0}, {30, 0}, {40, 10}, {50, 0}}, curve);
  EXPECT_EQ(ChartCurve::smoothCurve(broken, 0).size(), broken.size());  // no step: as given
}
