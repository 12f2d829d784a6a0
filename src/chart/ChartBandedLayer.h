#pragma once

#include <QList>
#include <QRect>
#include <QThreadPool>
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

  ChartBandedLayer();
  ~ChartBandedLayer();
  ChartBandedLayer(const ChartBandedLayer&) = delete;
  ChartBandedLayer& operator=(const ChartBandedLayer&) = delete;

  // Whether `painter` paints pixels of memory (an image or a widget's backing), where parts pay.
  static bool suits(const QPainter& painter);
  // How many parts to cut a drawing into whose rasterising costs about `cost` (in pixels of
  // line, as the caller estimates it): 1 where threads would not pay. There are more parts
  // than painters, so that one slow part keeps no painter idle long.
  int partsFor(double cost) const;
  // Paints every part, part `p` with a painter of `painter`'s device transform and hints whose
  // device is a transparent layer over `parts[p]` (device pixels of `painter`; drawing outside
  // it is lost), several parts at the same time (this thread paints some); then draws the layers
  // with `painter` in the order of the parts. `draw` may only read what the parts share.
  void paint(QPainter& painter, const QList<QRect>& parts, const Draw& draw);

 private:
  // The painters besides the calling thread's.
  QThreadPool m_workers;
};
