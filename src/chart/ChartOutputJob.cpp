#include "chart/ChartOutputJob.h"

#include "chart/ChartGraph.h"
#include "chart/ChartGraphCopy.h"
#include "chart/ChartRenderJob.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

ChartOutputJob::ChartOutputJob() : m_budget(ChartRenderJob::kDefaultStepBudget) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(0);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
}

ChartOutputJob::~ChartOutputJob() {
  m_timer.stop();
  // A PDF given up is not finished: finishing its page would hold the loop as long again. A
  // printer's page is finished, since its engine keeps files of its own until it ends.
  if (m_render && m_writer) m_render->abandon();
  // The painter ends before its device goes.
  m_render.reset();
}

std::unique_ptr<ChartOutputJob> ChartOutputJob::image(const ChartGraph& graph,
                                                      std::function<void(const QImage&)> done) {
  std::unique_ptr<ChartOutputJob> job(new ChartOutputJob);
  ChartOutputJob& self = *job;
  self.m_graph = ChartGraphCopy::of(graph);
  self.m_image = self.m_graph->emptyLayerImage();
  const QSizeF size = self.m_graph->bounds().size();
  self.start(self.m_image, QRectF(QPointF(0, 0), size), size,
             [&self, done = std::move(done)] { done(self.m_image); });
  return job;
}

std::unique_ptr<ChartOutputJob> ChartOutputJob::pdf(const ChartGraph& graph,
                                                    std::function<void(const QByteArray&)> done) {
  std::unique_ptr<ChartOutputJob> job(new ChartOutputJob);
  ChartOutputJob& self = *job;
  self.m_graph = ChartGraphCopy::of(graph);
  const QSizeF size = self.m_graph->bounds().size();
  self.m_pdf = std::make_unique<QByteArray>();
  self.m_buffer = std::make_unique<QBuffer>(self.m_pdf.get());
  self.m_buffer->open(QIODevice::WriteOnly);
  self.m_writer = ChartGraph::pdfWriter(*self.m_buffer, size);
  // An empty size begins no page and leaves no PDF, as dataForPDF() does.
  self.start(*self.m_writer, QRectF(QPointF(0, 0), size), size,
             [&self, done = std::move(done)] { done(*self.m_pdf); });
  return job;
}

std::unique_ptr<ChartOutputJob> ChartOutputJob::page(const ChartGraph& graph, QPrinter& printer,
                                                     const QRectF& target, QSizeF size,
                                                     std::function<void()> done) {
  std::unique_ptr<ChartOutputJob> job(new ChartOutputJob);
  job->m_graph = ChartGraphCopy::of(graph);
  job->start(printer, target, size, std::move(done));
  return job;
}

void ChartOutputJob::start(QPaintDevice& device, const QRectF& target, QSizeF size,
                           std::function<void()> done) {
  m_done = std::move(done);
  m_render = std::make_unique<ChartRenderJob>(m_graph, device, target, size);
  m_timer.start();
}

void ChartOutputJob::step() {
  ++m_steps;
  if (m_render->step(m_budget)) {
    m_complete = true;
    m_render.reset();
    m_writer.reset();
  } else {
    m_timer.start();
  }
  if (m_progress) m_progress(m_complete ? 1.0 : m_render->fractionDone());
  if (m_complete) m_done();
}
