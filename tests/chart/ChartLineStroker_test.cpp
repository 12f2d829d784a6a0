#include "chart/ChartLineStroker.h"

#include "ChartFixtureGraphs.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage blank() {
  QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

}  // namespace

// Stroked in short runs, a zigzag looks as the whole polyline stroked at once: every vertex keeps
// its join; and nothing is drawn outside the clip, however far the points lie.
TEST(ChartLineStroker, RunsLookAsTheWholeLineInsideTheClip) {
  QList<QPointF> zigzag;
  for (int i = 0; i <= 60; ++i) zigzag << QPointF(10 + i * 3, i % 2 ? 30 : 90);
  const QPen pen(Qt::blue, 1.75, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  const QRectF clip(20, 20, 150, 80);
  QImage whole = blank(), runs = blank();
  {
    QPainter painter(&whole);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(clip);
    painter.setPen(pen);
    painter.drawPolyline(zigzag.constData(), int(zigzag.size()));
  }
  {
    QPainter painter(&runs);
    painter.setRenderHint(QPainter::Antialiasing);
    ChartLineStroker stroker(painter, clip);
    stroker.stroke(zigzag, pen);
  }
  EXPECT_LE(chart_fixture::largestChannelDifference(whole, runs), 8);

  QImage far = blank();
  {
    QPainter painter(&far);
    painter.setRenderHint(QPainter::Antialiasing);
    ChartLineStroker stroker(painter, clip);
    stroker.stroke({{-1e300, 50}, {-1e300, 60}, {5, 5}, {250, 5}, {250, 1e300}}, pen);
  }
  EXPECT_EQ(chart_fixture::largestChannelDifference(far, blank()), 0);
}
