#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>

class ChartGraph;
class ChartSymbolStamps;
class QPaintDevice;

// The one render path of a graph: the screen, images, PDF and print differ only in the device.
// Every position comes from the plot space's scale maps over the layout at the given size. It
// draws layer by layer, each a member of its own, in this order: background, grid, data lines,
// axes, tick labels, symbols, annotations, titles, legend.
class ChartRenderer {
 public:
  ChartRenderer();
  ~ChartRenderer();
  ChartRenderer(const ChartRenderer&) = delete;
  ChartRenderer& operator=(const ChartRenderer&) = delete;

  // Paints `graph` laid out at `size` (points) into `target` (device pixels) of a device that no
  // other painter is painting; its plot area's annotations only with `annotations`. Out of memory
  // on the way, it leaves the target empty.
  void render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target, QSizeF size,
              bool annotations = true);

 private:
  struct Frame;  // what the layers of one render share

  static void drawBackground(const Frame& f);
  static void drawGrid(const Frame& f);
  static void drawDataLines(const Frame& f);
  static void drawAxes(const Frame& f);
  static void drawTickLabels(const Frame& f);
  void drawSymbols(const Frame& f);
  static void drawAnnotations(const Frame& f);
  static void drawTitles(const Frame& f);
  static void drawLegend(const Frame& f);

  std::unique_ptr<ChartSymbolStamps> m_stamps;
};
