#include "chart/ChartAxisLabels.h"

#include "chart/ChartAxis.h"
#include "chart/ChartGraph.h"
#include "chart/ChartNumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The plot window's x axis: Courier-Bold 14 labels, five points off the axis, numbers with the
// given fraction digits.
std::unique_ptr<ChartAxis> axisOf(ChartCoordinate coordinate, int decimals) {
  auto made = std::make_unique<ChartAxis>(coordinate);
  ChartAxis& axis = *made;
  ChartTextStyle style;
  style.fontName = QStringLiteral("Courier-Bold");
  style.fontSize = 14;
  axis.setLabelTextStyle(style);
  axis.setLabelOffset(5);
  axis.setMajorTickLength(7);
  auto numbers = std::make_shared<ChartNumberFormatter>(ChartNumberFormatter::Decimal);
  numbers->setMinimumFractionDigits(decimals);
  numbers->setMaximumFractionDigits(decimals);
  axis.setLabelFormatter(numbers);
  return made;
}

ChartGraphLayout layoutOf(QSizeF size) {
  ChartGraphLayout layout;
  layout.bounds = QRectF(QPointF(0, 0), size);
  layout.plotArea = QRectF(110, 125, size.width() - 150, size.height() - 185);
  return layout;
}

QList<ChartAxisLabel> labelsOf(const ChartAxis& axis, const ChartRange& range,
                               const ChartGraphLayout& layout) {
  const double length =
      axis.coordinate() == ChartCoordinate::X ? layout.plotArea.width() : layout.plotArea.height();
  return ChartAxisLabels::layout(axis, axis.ticks(range), ChartScaleMap(range, 0, length), layout);
}

// No two labels touch and every one lies whole inside the bounds.
void expectApartAndInside(const QList<ChartAxisLabel>& labels, const QRectF& bounds) {
  for (qsizetype i = 0; i < labels.size(); ++i) {
    const QRectF& r = labels[i].rect;
    EXPECT_GE(r.left(), bounds.left()) << labels[i].text.toStdString();
    EXPECT_LE(r.right(), bounds.right()) << labels[i].text.toStdString();
    EXPECT_GE(r.top(), bounds.top());
    EXPECT_LE(r.bottom(), bounds.bottom());
    for (qsizetype j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(r.intersects(labels[j].rect))
          << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();
    }
  }
}

// Narrower axes and longer labels label every second, third, ... major tick, counted from the
// first, and never fewer ticks than it takes.
TEST(ChartAxisLabels, CrowdedLabelsTakeEveryNthTickFromTheFirst) {
  for (const int decimals : {0, 3}) {
    qsizetype previous = 1;
    for (const double width : {2000.0, 960.0, 920.0, 600.0, 400.0, 250.0}) {
      SCOPED_TRACE(testing::Message() << width << " wide, " << decimals << " decimals");
      const std::unique_ptr<ChartAxis> axis = axisOf(ChartCoordinate::X, decimals);
      axis->setMajorIntervalLength(1000);
      const ChartGraphLayout layout = layoutOf({width, 600});
      const ChartTicks ticks = axis->ticks({0, 20000});
      const QList<ChartAxisLabel> labels = labelsOf(*axis, {0, 20000}, layout);
      ASSERT_GE(labels.size(), 2);
      expectApartAndInside(labels, layout.bounds);
      const auto stride = qsizetype(std::lround((labels[1].value - labels[0].value) / 1000));
      EXPECT_EQ(labels.size(), (ticks.major.size() + stride - 1) / stride);
      for (qsizetype i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i].value, ticks.major[i * stride]);
      EXPECT_GE(stride, previous);
      if (width == 2000) {
        EXPECT_EQ(stride, 1);
      }
      if (width == 250) {
        EXPECT_GE(stride, 3);
      }
      previous = stride;
    }
  }
}

TEST(ChartAxisLabels, EndLabelsAreMovedInsideTheBounds) {
  const std::unique_ptr<ChartAxis> xOwner = axisOf(ChartCoordinate::X, 1);
  ChartAxis& x = *xOwner;
  x.setMajorIntervalLength(50000);
  ChartGraphLayout layout = layoutOf({920, 600});
  layout.bounds = layout.plotArea.adjusted(-20, -60, 20, 20);  // little room beside the axis
  const QList<ChartAxisLabel> xLabels = labelsOf(x, {0, 200000}, layout);
  ASSERT_EQ(xLabels.size(), 5);
  expectApartAndInside(xLabels, layout.bounds);
  EXPECT_NEAR(xLabels.first().rect.center().x(), layout.plotArea.left(), 1e-9);  // room enough
  EXPECT_EQ(xLabels.last().rect.right(), layout.bounds.right());
  // Labels away from the ends stay centred on their ticks.
  EXPECT_NEAR(xLabels[2].rect.center().x(), layout.plotArea.center().x(), 1e-9);

  const std::unique_ptr<ChartAxis> yOwner = axisOf(ChartCoordinate::Y, 2);
  ChartAxis& y = *yOwner;
  y.setMajorIntervalLength(1);
  layout.bounds = QRectF(0, layout.plotArea.y() - 3, 920, layout.plotArea.height() + 6);
  const QList<ChartAxisLabel> yLabels = labelsOf(y, {0, 10}, layout);
  ASSERT_FALSE(yLabels.isEmpty());
  expectApartAndInside(yLabels, layout.bounds);
  EXPECT_EQ(yLabels.first().rect.top(), layout.bounds.top());  // y upward: top() is the low edge
  EXPECT_LT(yLabels.first().rect.right(), layout.plotArea.left());
}

TEST(ChartAxisLabels, NoneWithoutLabeling) {
  const std::unique_ptr<ChartAxis> axisOwner = axisOf(ChartCoordinate::X, 1);
  ChartAxis& axis = *axisOwner;
  const ChartGraphLayout layout = layoutOf({920, 600});
  EXPECT_EQ(labelsOf(axis, {0, 10}, layout).size(), 11);
  axis.setLabelingPolicy(ChartLabelingPolicy::None);
  EXPECT_TRUE(labelsOf(axis, {0, 10}, layout).isEmpty());
}

}  // namespace
