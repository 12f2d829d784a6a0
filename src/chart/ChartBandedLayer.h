#pragma once

#include <QRect>
#include <QRectF>
#include <QtGlobal>
#include <functional>

class QPainter;

// Drawing that costs mostly rasterising, done on a raster device by several painters at once:
// each paints the same drawing into its own band of rows of one transparent layer, and the layer
// is then drawn over the device's painter. The picture equals the drawing done by that painter
// itself within rounding.
class ChartBandedLayer {
 public:
  // Draws with `painter`; `visible` is the part of the painter's coordinates that its device
  // keeps, drawing elsewhere may be left out.
  using Draw = std::function<void(QPainter& painter, const QRectF& visible)>;

  // Whether `painter` paints pixels of memory (an image or a widget's backing), where bands pay.
  static bool suits(const QPainter& painter);
  // How many bands (each its own painter and thread) to split a drawing of `vertices` vertices
  // over `deviceRect` into: 1 where threads would not pay.
  static int bandsFor(const QRect& deviceRect, qsizetype vertices);
  // Runs `draw` once for each of `bands` bands of rows of `deviceRect` (device pixels of
  // `painter`), all at the same time (the first on this thread), each with a painter of
  // `painter`'s device transform and hints whose device is its band; then draws the layer with
  // `painter`. `draw` may only read what the bands share.
  static void paint(QPainter& painter, const QRect& deviceRect, int bands, const Draw& draw);
};
