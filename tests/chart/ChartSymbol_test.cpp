#include "chart/ChartPlotSymbol.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
