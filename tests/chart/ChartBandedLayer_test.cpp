#include "chart/ChartBandedLayer.h"
#include "ChartFixtureGraphs.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

// The dense fixture's series as a jagged line across the image, drawn as the renderer draws data
// lines, clipped to a rectangle that does not fall on whole pixels.
struct Lines {
  QList<QPolygonF> polylines;
  QList<QPen> pens;
  QRectF clip{40.3, 25.7, 700.4, 401.2};

  Lines() {
    const QList<QList<QPointF>> series = chart_fixture::recordingSeries(true);
    const QColor colors[] = {Qt::red, Qt::blue, QColor(0, 153, 0, 160), QColor(255, 128, 0),
                             QColor(128, 0, 128, 90)};
    for (qsizetype s = 0; s < series.size(); ++s) {
      QPolygonF line;
      // A stretch of it: a whole one is slow to stroke in one piece.
      for (const QPointF& p : series[s].mid(0, 500)) {
        line << QPointF(20 + p.x() / 1.25, 470 - p.y() * 5);
      }
      polylines << line;
      pens << QPen(colors[s], 1.75, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    }
  }
  void draw(QPainter& painter) const {
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype s = 0; s < polylines.size(); ++s) {
      painter.setPen(pens[s]);
      painter.drawPolyline(polylines[s]);
    }
  }
};

// A background the lines are drawn over: a fill and a grid, as under the data lines of a chart.
QImage background(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(QColor(0, 0, 0, 128), 1.0));
  for (int x = 0; x < size.width(); x += 37) painter.drawLine(x, 0, x, size.height());
  for (int y = 0; y < size.height(); y += 29) painter.drawLine(0, y, size.width(), y);
  return image;
}

int largestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      largest = std::max(
          {largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
           std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
    }
  }
  return largest;
}

}  // namespace

// Lines painted in bands, whatever their number, look as the same lines painted by one painter,
// on a device that is scaled and shifted by fractions of a pixel as the chart's are.
TEST(ChartBandedLayer, BandsPaintWhatOnePainterPaints) {
  const Lines lines;
  const QSize size(1200, 760);
  const QTransform transform = QTransform::fromTranslate(-0.5, -0.5).scale(1.5, 1.5);
  auto start = [&](QImage& image, QPainter& painter) {
    image = background(size);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
  };
  QImage sequential;
  {
    QPainter painter;
    start(sequential, painter);
    lines.draw(painter);
  }
  const QRect deviceClip = transform.mapRect(lines.clip).toAlignedRect();
  for (int bands : {1, 2, 5, 8, 40}) {
    QImage banded;
    QPainter painter;
    start(banded, painter);
    ASSERT_TRUE(ChartBandedLayer::suits(painter));
    ChartBandedLayer::paint(painter, deviceClip, bands,
                            [&](QPainter& band, const QRectF&) { lines.draw(band); });
    painter.end();
    EXPECT_LE(largestChannelDifference(sequential, banded), 2) << bands << " bands";
  }
}

// A layer reaching past the device is cut to it; one wholly outside leaves the device as it was.
TEST(ChartBandedLayer, LayerOutsideTheDeviceIsCut) {
  const Lines lines;
  QImage image = background(QSize(400, 300));
  const QImage before = image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  ChartBandedLayer::paint(painter, QRect(500, 400, 200, 200), 4,
                          [&](QPainter& band, const QRectF&) { lines.draw(band); });
  EXPECT_EQ(largestChannelDifference(before, image), 0);
  ChartBandedLayer::paint(painter, QRect(-50, -50, 900, 900), 4,
                          [&](QPainter& band, const QRectF&) { lines.draw(band); });
  painter.end();
  QImage direct = before;
  QPainter one(&direct);
  one.setRenderHint(QPainter::Antialiasing);
  lines.draw(one);
  one.end();
  EXPECT_LE(largestChannelDifference(direct, image), 2);
}

// Vector devices keep their drawing as it is; small drawings are not worth a thread.
TEST(ChartBandedLayer, BandsOnlyWherePixelsArePaintedInBulk) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  EXPECT_TRUE(ChartBandedLayer::suits(painter));
  painter.end();
  QPicture picture;
  QPainter recorder(&picture);
  EXPECT_FALSE(ChartBandedLayer::suits(recorder));
  recorder.end();
  EXPECT_EQ(ChartBandedLayer::bandsFor(QRect(0, 0, 800, 500), 100), 1);
  EXPECT_EQ(ChartBandedLayer::bandsFor(QRect(0, 0, 800, 20), 100000), 1);
  EXPECT_GE(ChartBandedLayer::bandsFor(QRect(0, 0, 800, 500), 100000), 1);
  EXPECT_LE(ChartBandedLayer::bandsFor(QRect(0, 0, 800, 500), 100000), 8);
}

// A whole chart of dense jagged lines, drawn into an image (its lines in bands) and recorded as
// drawing commands then played back into an image (its lines drawn by one painter), looks the
// same.
TEST(ChartBandedLayer, ChartLinesInBandsLookAsDrawnByOnePainter) {
  chart_fixture::RecordingChart chart(true);
  const QSize size(960, 592);
  auto blank = [&] {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  };
  QImage banded = blank();
  chart.graph.renderInto(banded, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
  QPicture picture;
  chart.graph.renderInto(picture, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
  QImage played = blank();
  {
    QPainter painter(&played);
    picture.play(&painter);
  }
  EXPECT_LE(largestChannelDifference(banded, played), 2);
}
