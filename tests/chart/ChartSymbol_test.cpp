#include "ChartFixtureGraphs.h"
#include "chart/ChartPlotSymbol.h"
#include "chart/ChartSymbolStamps.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

// The bounding box of the pixels that are not white.
QRect inkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace

TEST(PlotSymbolShapes, EachDrawsInsideItsBox) {
  const ChartSymbolShape shapes[] = {
      ChartSymbolShape::Cross,    ChartSymbolShape::Ellipse,  ChartSymbolShape::Rectangle,
      ChartSymbolShape::Plus,     ChartSymbolShape::Star,     ChartSymbolShape::Diamond,
      ChartSymbolShape::Triangle, ChartSymbolShape::Pentagon, ChartSymbolShape::Hexagon,
      ChartSymbolShape::Dash,     ChartSymbolShape::Snow,
  };
  for (const ChartSymbolShape shape : shapes) {
    ChartPlotSymbol symbol = ChartPlotSymbol::withShape(shape);
    symbol.size = QSizeF(12, 12);
    symbol.lineStyle = ChartLineStyle{1.0, ChartColor::blueColor()};
    symbol.fill = ChartColor::redColor();
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      symbol.draw(painter, QPointF(16, 16));
    }
    const QRect ink = inkBox(image);
    SCOPED_TRACE(int(shape));
    ASSERT_FALSE(ink.isEmpty());
    // The 12-point box centred on (16, 16), plus half the outline and antialiasing.
    EXPECT_TRUE(QRect(9, 9, 14, 14).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // Every shape reaches across most of its box in at least one direction.
    EXPECT_GE(std::max(ink.width(), ink.height()), 11);
    EXPECT_LE(symbol.path().boundingRect().width(), 12.0 + 1e-9);
    EXPECT_LE(symbol.path().boundingRect().height(), 12.0 + 1e-9);
    const bool filled = image.pixel(16, 16) == qRgb(255, 0, 0);
    EXPECT_EQ(filled, !symbol.isStrokeOnly());  // closed shapes take the fill, strokes do not
  }
}

TEST(PlotSymbolShapes, NoneDrawsNothing) {
  ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape::None);
  symbol.size = QSizeF(12, 12);
  symbol.fill = ChartColor::redColor();
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    symbol.draw(painter, QPointF(16, 16));
  }
  EXPECT_TRUE(inkBox(image).isEmpty());
  EXPECT_TRUE(symbol.path().isEmpty());
}

TEST(PlotSymbolShapes, FillTakesItsAlpha) {
  ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape::Rectangle);
  symbol.size = QSizeF(10, 10);
  symbol.lineStyle.reset();
  symbol.fill = ChartColor::blackColor().colorWithAlphaComponent(0.5);
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    symbol.draw(painter, QPointF(10, 10));
  }
  EXPECT_NEAR(qRed(image.pixel(10, 10)), 128, 2);
}

// The ink of each channel over the whole image: placement moves it, but keeps its amount.
std::array<qint64, 3> inkOf(const QImage& image) {
  std::array<qint64, 3> ink{};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      ink[0] += 255 - qRed(p);
      ink[1] += 255 - qGreen(p);
      ink[2] += 255 - qBlue(p);
    }
  }
  return ink;
}

// A stamp looks as the symbol's path drawn at the same centre, up to its 1/8 pixel of placement,
// at any scale, for every shape: each pixel near, and the ink of every channel within 3 % (a fill
// at half its alpha takes a quarter of its ink away).
TEST(PlotSymbolStamps, LookAsThePathDrawnInPlace) {
  ChartSymbolStamps stamps;
  for (const QPointF scale : {QPointF(1, 1), QPointF(2, 2)}) {
    for (int shape = int(ChartSymbolShape::Cross); shape <= int(ChartSymbolShape::Snow); ++shape) {
      ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape(shape));
      symbol.size = QSizeF(7, 7);
      symbol.lineStyle = ChartLineStyle{0.875, ChartColor::blueColor()};
      symbol.fill = ChartColor::redColor().colorWithAlphaComponent(0.5);
      const QPointF centre(20.3 * scale.x(), 19.77 * scale.y());
      QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied), stamped = drawn;
      drawn.fill(Qt::white);
      stamped.fill(Qt::white);
      {
        QPainter painter(&drawn);
        painter.translate(centre);
        painter.scale(scale.x(), scale.y());
        symbol.draw(painter, QPointF(0, 0));
      }
      {
        QPainter painter(&stamped);
        const ChartSymbolStamps::Stamp& stamp = stamps.look(symbol, scale).stamp(centre);
        painter.drawImage(ChartSymbolStamps::where(stamp, centre), stamp.image);
      }
      SCOPED_TRACE(testing::Message() << "shape " << shape << " at scale " << scale.x());
      EXPECT_LE(chart_fixture::largestChannelDifference(drawn, stamped), 64);
      EXPECT_EQ(inkBox(drawn).isEmpty(), inkBox(stamped).isEmpty());
      const std::array<qint64, 3> want = inkOf(drawn), got = inkOf(stamped);
      for (std::size_t c = 0; c < want.size(); ++c) {
        EXPECT_LE(std::abs(got[c] - want[c]), want[c] * 3 / 100 + 255) << "channel " << c;
      }
    }
  }
  ChartPlotSymbol huge = ChartPlotSymbol::withShape(ChartSymbolShape::Ellipse);
  huge.size = QSizeF(1e6, 1e6);
  EXPECT_FALSE(ChartSymbolStamps::suits(huge, {1, 1}));  // drawn as a path instead
  EXPECT_TRUE(ChartSymbolStamps::suits(ChartPlotSymbol::withShape(ChartSymbolShape::Star), {2, 2}));
}

// Looks that differ in any field get stamps of their own; a look asked for again keeps its
// stamps while others are added, until more looks than are kept start them anew.
TEST(PlotSymbolStamps, KeptUntilTooManyLooks) {
  ChartSymbolStamps stamps;
  ChartPlotSymbol a = ChartPlotSymbol::withShape(ChartSymbolShape::Ellipse);
  a.fill = ChartColor::redColor();
  ChartPlotSymbol b = a;
  b.fill = ChartColor::redColor().colorWithAlphaComponent(0.5);
  const QPointF scale(1, 1), centre(10, 10);
  auto key = [&](const ChartPlotSymbol& s) {
    return stamps.look(s, scale).stamp(centre).image.cacheKey();
  };
  const ChartSymbolStamps::Stamp& held = stamps.look(a, scale).stamp(centre);
  const qint64 firstA = held.image.cacheKey(), firstB = key(b);
  EXPECT_NE(firstA, firstB);
  for (int i = 0; i < 20; ++i) stamps.look(a, QPointF(1, 1 + i)).stamp(QPointF(10 + i * 0.25, 10));
  EXPECT_EQ(held.image.cacheKey(), firstA);  // still there while others are added
  EXPECT_EQ(key(a), firstA);
  EXPECT_EQ(key(b), firstB);
  for (std::size_t i = 0; i < ChartSymbolStamps::kMaxLooks; ++i) {
    stamps.look(a, QPointF(2, 1 + double(i))).stamp(centre);
  }
  EXPECT_NE(key(a), firstA);
}
