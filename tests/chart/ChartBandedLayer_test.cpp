#include "chart/ChartBandedLayer.h"
#include "ChartFixtureGraphs.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QThread>

#include <cmath>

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
  // Part `part` of `parts` consecutive parts of the series, all of them by default.
  void draw(QPainter& painter, int part = 0, int parts = 1) const {
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype s = polylines.size() * part / parts; s < polylines.size() * (part + 1) / parts;
         ++s) {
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

}  // namespace

// Lines painted in parts, each into its own layer, whatever their number (more parts than series
// leave some empty; more than painters are taken in turn), look as the same lines painted by one
// painter, on a device that is scaled and shifted by fractions of a pixel as the chart's are.
TEST(ChartBandedLayer, PartsPaintWhatOnePainterPaints) {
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
  ChartBandedLayer bands;
  for (int parts : {1, 2, 3, 5, 8, 40}) {
    QImage layered;
    QPainter painter;
    start(layered, painter);
    ASSERT_TRUE(ChartBandedLayer::suits(painter));
    bands.paint(painter, QList<QRect>(parts, deviceClip),
                [&](QPainter& layer, int part) { lines.draw(layer, part, parts); });
    painter.end();
    EXPECT_LE(chart_fixture::largestChannelDifference(sequential, layered), 2) << parts << " parts";
  }
}

// A layer reaching past the device is cut to it; one wholly outside leaves the device as it was.
TEST(ChartBandedLayer, LayerOutsideTheDeviceIsCut) {
  const Lines lines;
  QImage image = background(QSize(400, 300));
  const QImage before = image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  ChartBandedLayer bands;
  bands.paint(painter, QList<QRect>(4, QRect(500, 400, 200, 200)),
              [&](QPainter& layer, int part) { lines.draw(layer, part, 4); });
  EXPECT_EQ(chart_fixture::largestChannelDifference(before, image), 0);
  bands.paint(painter, QList<QRect>(4, QRect(-50, -50, 900, 900)),
              [&](QPainter& layer, int part) { lines.draw(layer, part, 4); });
  painter.end();
  QImage direct = before;
  QPainter one(&direct);
  one.setRenderHint(QPainter::Antialiasing);
  lines.draw(one);
  one.end();
  EXPECT_LE(chart_fixture::largestChannelDifference(direct, image), 2);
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
  const ChartBandedLayer bands;
  EXPECT_EQ(bands.partsFor(100), 1);
  EXPECT_EQ(bands.partsFor(std::nan("")), 1);
  EXPECT_GE(bands.partsFor(1e7), 1);
  EXPECT_LE(bands.partsFor(1e7), 32);
  EXPECT_LE(bands.partsFor(1e7), std::max(1, QThread::idealThreadCount()) * 4);
}

// A whole chart of dense jagged lines, drawn into an image (its lines in parts) and recorded as
// drawing commands then played back into an image (its lines drawn by one painter), looks the
// same.
TEST(ChartBandedLayer, ChartLinesInPartsLookAsDrawnByOnePainter) {
  chart_fixture::RecordingChart chart(true);
  const QSize size(960, 592);
  auto blank = [&] {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  };
  QImage layered = blank();
  chart.graph.renderInto(layered, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
  QPicture picture;
  chart.graph.renderInto(picture, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
  QImage played = blank();
  {
    QPainter painter(&played);
    picture.play(&painter);
  }
  EXPECT_LE(chart_fixture::largestChannelDifference(layered, played), 2);
}
