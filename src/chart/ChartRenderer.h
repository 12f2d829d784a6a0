#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>

class ChartBandedLayer;
class ChartGraph;
class ChartSymbolStamps;
class QCustomPlot;
class QPaintDevice;

// The one render path of a graph: the screen, images, PDF and print differ only in the device.
// Every position comes from the plot space's scale maps over the layout at the given size. A
// QCustomPlot that is never shown draws grid lines, axis lines and ticks, its axes spanning the
// plot area's pixels so that its own map is the identity: ticks and data lines are handed to it
// already mapped. Tick labels, data lines, symbols, annotations, titles and the legend are drawn
// here.
class ChartRenderer {
 public:
  ChartRenderer();
  ~ChartRenderer();
  ChartRenderer(const ChartRenderer&) = delete;
  ChartRenderer& operator=(const ChartRenderer&) = delete;

  // Paints `graph` laid out at `size` (points) into `target` (device pixels) of a device that no
  // other painter is painting; its plot area's annotations only with `annotations`.
  void render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target, QSizeF size,
              bool annotations = true);

 private:
  class DataLines;

  std::unique_ptr<ChartSymbolStamps> m_stamps;
  std::unique_ptr<ChartBandedLayer> m_bands;  // outlives m_plot's data lines, which use it
  std::unique_ptr<QCustomPlot> m_plot;
  DataLines* m_lines = nullptr;  // owned by m_plot
};
