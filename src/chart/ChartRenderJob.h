#pragma once

#include "chart/ChartRenderer.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <memory>

class ChartGraph;
class QPaintDevice;
class QPainter;

// A render of a chart of very many plots over several steps, so that the event loop runs between
// them: first the layers under the data, then the data lines and the symbols plot by plot, each
// step bounded by an amount of work, then the layers over the data. The finished drawing is the
// one render() draws in one go. It holds the graph, which must not change while the job lasts (a
// change calls for a new job, or the job draws a copy).
class ChartRenderJob {
 public:
  // The work of one step (see ChartRenderer::renderStep): about 50 ms on a desktop machine, a
  // turn of the event loop short enough for input and D-Bus.
  static constexpr qsizetype kDefaultStepBudget = 120000;

  // Whether `graph` is drawn in steps: small charts are drawn in one go as they always were.
  static bool suits(const ChartGraph& graph);

  // The screen's: the graph laid out at `size` (points) into an image of `pixels`, without the
  // plot area's annotations.
  ChartRenderJob(std::shared_ptr<const ChartGraph> graph, QSize pixels, QSizeF size);
  // An output's: the graph laid out at `size` into `target` (device pixels) of `device`, the
  // annotations included, through one painter held from the first step to the last, as a PDF or
  // a printer's page needs; the painter ends with the last step. The device must outlive the job.
  ChartRenderJob(std::shared_ptr<const ChartGraph> graph, QPaintDevice& device,
                 const QRectF& target, QSizeF size);
  ~ChartRenderJob();
  ChartRenderJob(const ChartRenderJob&) = delete;
  ChartRenderJob& operator=(const ChartRenderJob&) = delete;

  // Draws the next step; answers whether the drawing is complete.
  bool step(qsizetype budget = kDefaultStepBudget);
  // An output's, given up on the way: its painter lets the device go without finishing it, so
  // that a PDF writer does not compress and write the page drawn so far (which takes about as
  // long as drawing it did). The device is left fit only to be destroyed.
  void abandon();
  bool isComplete() const { return m_progress.stage == ChartRenderer::Progress::Stage::Done; }
  // How much of the drawing is done, from 0 to 1, by the plots drawn.
  double fractionDone() const;
  // The screen's image as far as it is drawn.
  const QImage& image() const { return m_image; }
  QImage takeImage() { return std::move(m_image); }

 private:
  std::shared_ptr<const ChartGraph> m_graph;
  QImage m_image;
  std::unique_ptr<QPainter> m_painter;  // an output's, active until the last step
  std::shared_ptr<const ChartRenderer::Geometry> m_geometry;
  ChartRenderer::Progress m_progress;
};
