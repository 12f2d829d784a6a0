#include "chart/ChartRenderJob.h"

#include "chart/ChartGraph.h"
#include "chart/ChartScatterPlot.h"

#include <algorithm>
#include <new>

namespace {

// Charts of fewer plots (every recording of the sensor, and wide files of a couple of thousand
// columns) draw in one go, in well under a second.
constexpr qsizetype kSteppedFromPlots = 2001;

}  // namespace

bool ChartRenderJob::suits(const ChartGraph& graph) {
  const auto& plots = graph.allPlots();
  return std::count_if(plots.begin(), plots.end(),
                       [](const auto& plot) { return !plot->isHidden(); }) >= kSteppedFromPlots;
}

ChartRenderJob::ChartRenderJob(std::shared_ptr<const ChartGraph> graph, QSize pixels, QSizeF size)
    : m_graph(std::move(graph)) {
  try {
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (!m_image.isNull()) {
      m_image.fill(Qt::transparent);
      m_geometry =
          ChartRenderer::geometry(*m_graph, m_image, QRectF(QPointF(0, 0), QSizeF(pixels)), size);
    }
  } catch (const std::bad_alloc&) {
    m_geometry = nullptr;
  }
  // Nothing to draw: an empty image, as render() leaves it.
  if (!m_geometry) m_progress.stage = ChartRenderer::Progress::Stage::Done;
}

bool ChartRenderJob::step(qsizetype budget) {
  if (!isComplete()) {
    m_graph->renderer().renderStep(*m_graph, m_image, *m_geometry, m_progress, budget);
  }
  return isComplete();
}
