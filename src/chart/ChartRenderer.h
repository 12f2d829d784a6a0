#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>

class ChartGraph;
class QCustomPlot;
class QPaintDevice;

// The one render path of a graph: the screen, images, PDF and print differ only in the device.
// Axes, grid lines and data lines are drawn by a QCustomPlot that is never shown, set up from the
// graph for each rendering; fills, symbols, annotations, titles and the legend are drawn here.
// Everything is placed through the plot space's scale maps over the layout at the given size.
class ChartRenderer {
 public:
  ChartRenderer();
  ~ChartRenderer();
  ChartRenderer(const ChartRenderer&) = delete;
  ChartRenderer& operator=(const ChartRenderer&) = delete;

  // Paints `graph` laid out at `size` (points) into `target` (device pixels) of a device that no
  // other painter is painting.
  void render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target, QSizeF size);

 private:
  std::unique_ptr<QCustomPlot> m_plot;
};
