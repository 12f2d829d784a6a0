#pragma once

#include <QList>
#include <QRect>
#include <QtGlobal>
#include <functional>

class QPainter;

// Drawing that costs mostly rasterising, done on a raster device by several painters at once:
// the drawing is cut into consecutive parts of its drawing order, each part is painted into its
// own transparent layer, and the layers are drawn over the device's painter in that order. Drawing
// over is associative, so the picture equals the drawing done by that painter itself within
// rounding, and every part is rasterised once.
class ChartBandedLayer {
 public:
  // Draws part `part` with `painter`.
  using Draw = std::function<void(QPainter& painter, int part)>;

  // Whether `painter` paints pixels of memory (an image or a widget's backing), where parts pay.
  static bool suits(const QPainter& painter);
  // How many parts (each its own painter and thread) to cut a drawing of `vertices` vertices
  // into: 1 where threads would not pay.
  static int partsFor(qsizetype vertices);
  // Runs `draw` once for each part, all at the same time (the first on this thread), part `p`
  // with a painter of `painter`'s device transform and hints whose device is a transparent layer
  // over `parts[p]` (device pixels of `painter`; drawing outside it is lost); then draws the
  // layers with `painter` in the order of the parts. `draw` may only read what the parts share.
  static void paint(QPainter& painter, const QList<QRect>& parts, const Draw& draw);
};
