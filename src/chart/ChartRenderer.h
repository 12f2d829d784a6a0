#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>

class ChartGraph;
class ChartSymbolStamps;
class QPaintDevice;

// The one render path of a graph: the screen, images, PDF and print differ only in the device.
// Every position comes from the plot space's scale maps over the layout at the given size.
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
  std::unique_ptr<ChartSymbolStamps> m_stamps;
};
