#pragma once

#include "chart/ChartRenderer.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <memory>

class ChartGraph;

// The screen's render of a chart of very many plots, drawn into one image over several steps so
// that the event loop runs between them: first the layers under the data, then the data lines
// and the symbols plot by plot, each step bounded by an amount of work, then the layers over the
// data. The finished image is the one render() draws in one go without annotations. It holds the
// graph, which must not change while the job lasts (a change calls for a new job).
class ChartRenderJob {
 public:
  // The work of one step (see ChartRenderer::renderStep): about 50 ms on a desktop machine, a
  // turn of the event loop short enough for input and D-Bus.
  static constexpr qsizetype kDefaultStepBudget = 120000;

  // Whether `graph` is drawn in steps: small charts are drawn in one go as they always were.
  static bool suits(const ChartGraph& graph);

  // The graph laid out at `size` (points) into an image of `pixels`.
  ChartRenderJob(std::shared_ptr<const ChartGraph> graph, QSize pixels, QSizeF size);

  // Draws the next step; answers whether the image is complete.
  bool step(qsizetype budget = kDefaultStepBudget);
  bool isComplete() const { return m_progress.stage == ChartRenderer::Progress::Stage::Done; }
  // The image as far as it is drawn.
  const QImage& image() const { return m_image; }
  QImage takeImage() { return std::move(m_image); }

 private:
  std::shared_ptr<const ChartGraph> m_graph;
  QImage m_image;
  std::shared_ptr<const ChartRenderer::Geometry> m_geometry;
  ChartRenderer::Progress m_progress;
};
