#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <memory>

class ChartGraph;
class ChartRenderJob;
class QBuffer;
class QPdfWriter;
class QPrinter;

// One output of a chart too large to draw in one go (ChartRenderJob::suits): an image, a PDF or a
// printer's page, drawn in steps on zero-time timers, so that the event loop runs between them.
// It draws a copy of the graph made when it began, so that what the graph does meanwhile (a zoom,
// a legend click, a resize, its window's close) does not reach it. Destroying it before it is
// done cancels it: nothing is delivered, and what was drawn so far goes with it. `done` runs inside
// the job's last step and must leave destroying the job to a later turn of the loop.
class ChartOutputJob {
 public:
  // The graph as imageOfLayer() draws it.
  static std::unique_ptr<ChartOutputJob> image(const ChartGraph& graph,
                                               std::function<void(const QImage&)> done);
  // The graph as dataForPDF() writes it.
  static std::unique_ptr<ChartOutputJob> pdf(const ChartGraph& graph,
                                             std::function<void(const QByteArray&)> done);
  // The graph laid out at `size` (points) into `target` (device pixels) of a printer's page, as
  // ChartHostingView::print draws it; the page is finished when `done` runs. The printer must
  // outlive the job.
  static std::unique_ptr<ChartOutputJob> page(const ChartGraph& graph, QPrinter& printer,
                                              const QRectF& target, QSizeF size,
                                              std::function<void()> done);
  ~ChartOutputJob();
  ChartOutputJob(const ChartOutputJob&) = delete;
  ChartOutputJob& operator=(const ChartOutputJob&) = delete;

  // The work of each step (see ChartRenderJob), for tests and measuring.
  void setStepBudget(qsizetype budget) { m_budget = budget; }
  // Called after every step with the share of the drawing done, from 0 to 1.
  void setProgressCallback(std::function<void(double)> progress) {
    m_progress = std::move(progress);
  }
  bool isComplete() const { return m_complete; }
  // Steps drawn so far.
  int steps() const { return m_steps; }

 private:
  ChartOutputJob();
  void start(QPaintDevice& device, const QRectF& target, QSizeF size, std::function<void()> done);
  void step();

  std::shared_ptr<const ChartGraph> m_graph;
  // What the job draws into, made before the render and gone after it.
  QImage m_image;
  std::unique_ptr<QByteArray> m_pdf;
  std::unique_ptr<QBuffer> m_buffer;
  std::unique_ptr<QPdfWriter> m_writer;
  std::unique_ptr<ChartRenderJob> m_render;
  std::function<void()> m_done;
  std::function<void(double)> m_progress;
  qsizetype m_budget;
  int m_steps = 0;
  bool m_complete = false;
  QTimer m_timer;
};
