#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>
#include <utility>

class ChartGraph;
class ChartSymbolStamps;
class QPaintDevice;
class QPainter;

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

  // A render drawn in steps into a device that keeps what the earlier steps drew, so that a
  // chart of very many plots does not hold its caller for the whole render; render() is one step
  // without a bound.
  struct Geometry;  // the layout, maps and ticks of one render, shared by its steps
  struct Progress {
    enum class Stage { Under, Lines, Between, Symbols, Over, Done };
    Stage stage = Stage::Under;
    qsizetype plot = 0;        // the next plot of the stage
    bool annotations = false;  // the plot area's, drawn before the titles
  };
  // None for an empty size or target, where render() draws nothing.
  static std::shared_ptr<const Geometry> geometry(const ChartGraph& graph, QPaintDevice& device,
                                                  const QRectF& target, QSizeF size);
  // Draws from where `progress` stands until about `budget` of work is done (device pixels along
  // the data lines, and as many for each plot, vertex and symbol as they cost) or the render is
  // done, and moves `progress` on. The layers under and over the data are each drawn whole in one
  // step. Out of memory on the way, it leaves the target empty and the render done.
  void renderStep(const ChartGraph& graph, QPaintDevice& device, const Geometry& geometry,
                  Progress& progress, qsizetype budget);
  // The same through a painter that the caller keeps open from the first step to the last, as a
  // PDF or a printer's page must be painted; it leaves the painter's state as it found it.
  void renderStep(const ChartGraph& graph, QPainter& painter, const Geometry& geometry,
                  Progress& progress, qsizetype budget);

 private:
  struct Frame;  // what the layers of one render share

  template <typename Draw>
  static bool paint(const ChartGraph& graph, QPainter& painter, const Geometry& geometry,
                    Draw draw);

  static void drawBackground(const Frame& f);
  static void drawGrid(const Frame& f);
  // Data lines and symbols are drawn plot by plot from `first` while `budget` lasts; they answer
  // the plot to go on from and what is left of the budget.
  static std::pair<qsizetype, qsizetype> drawDataLines(const Frame& f, qsizetype first,
                                                       qsizetype budget);
  static void drawAxes(const Frame& f);
  static void drawTickLabels(const Frame& f);
  std::pair<qsizetype, qsizetype> drawSymbols(const Frame& f, qsizetype first, qsizetype budget);
  static void drawAnnotations(const Frame& f);
  static void drawTitles(const Frame& f);
  static void drawLegend(const Frame& f);

  std::unique_ptr<ChartSymbolStamps> m_stamps;
};
