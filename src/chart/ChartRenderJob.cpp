#include "chart/ChartRenderJob.h"

#include "chart/ChartGraph.h"
#include "chart/ChartScatterPlot.h"

#include <QPaintEngine>
#include <QPainter>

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

ChartRenderJob::ChartRenderJob(std::shared_ptr<const ChartGraph> graph, QPaintDevice& device,
                               const QRectF& target, QSizeF size)
    : m_graph(std::move(graph)) {
  m_progress.annotations = true;
  try {
    m_geometry = ChartRenderer::geometry(*m_graph, device, target, size);
    if (m_geometry) m_painter = std::make_unique<QPainter>(&device);
  } catch (const std::bad_alloc&) {
    m_geometry = nullptr;
  }
  if (!m_geometry || !m_painter || !m_painter->isActive()) {
    m_painter.reset();
    m_progress.stage = ChartRenderer::Progress::Stage::Done;
  }
}

ChartRenderJob::~ChartRenderJob() = default;

bool ChartRenderJob::step(qsizetype budget) {
  if (isComplete()) return true;
  if (m_painter) {
    m_graph->renderer().renderStep(*m_graph, *m_painter, *m_geometry, m_progress, budget);
    if (isComplete()) m_painter.reset();
  } else {
    m_graph->renderer().renderStep(*m_graph, m_image, *m_geometry, m_progress, budget);
  }
  return isComplete();
}

void ChartRenderJob::abandon() {
  if (!m_painter) return;
  // A painter whose engine is no longer active ends without asking the engine to end.
  if (QPaintEngine* engine = m_painter->paintEngine()) engine->setActive(false);
  m_painter.reset();
  m_progress.stage = ChartRenderer::Progress::Stage::Done;
}

double ChartRenderJob::fractionDone() const {
  using Stage = ChartRenderer::Progress::Stage;
  const double plots = std::max<qsizetype>(m_graph->allPlots().size(), 1);
  const double part = std::min(1.0, double(m_progress.plot) / plots);
  switch (m_progress.stage) {
    case Stage::Under:
      return 0;
    case Stage::Lines:
      return part / 2;
    case Stage::Between:
      return 0.5;
    case Stage::Symbols:
      return 0.5 + part / 2;
    case Stage::Over:
    case Stage::Done:
      break;
  }
  return 1;
}
