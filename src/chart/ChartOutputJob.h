#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <memory>

class ChartGraph;
class QByteArray;
class QImage;
class QPrinter;

// One output of a chart too large to draw in one go (ChartRenderJob::suits): an image, a PDF or a
// printer's page. It is drawn in steps on a thread of its own, since a PDF engine ends its page in
// one call that lasts as long as the drawing did; the event loop only looks in on it.
// It draws a copy of the graph made when it began, with formatters of its own, so that what the
// graph does meanwhile (a zoom, a legend click, a resize, its window's close) does not reach it.
// Destroying it before it is done cancels it without waiting: nothing is delivered, the drawing
// stops after its current step, and what was drawn so far goes with it. When the event loop ends,
// a drawing under way is stopped the same way and waited for. Callbacks run on the thread that
// made the job; `done` must leave destroying the job to a later turn of the loop.
class ChartOutputJob {
 public:
  // The graph as imageOfLayer() draws it.
  static std::unique_ptr<ChartOutputJob> image(const ChartGraph& graph,
                                               std::function<void(const QImage&)> done);
  // The graph as dataForPDF() writes it.
  static std::unique_ptr<ChartOutputJob> pdf(const ChartGraph& graph,
                                             std::function<void(const QByteArray&)> done);
  // The graph laid out at `size` (points) into `target` (device pixels) of a printer's page, as
  // ChartHostingView::print draws it; the page is finished when `done` runs, and also when the
  // job is cancelled, since a printer's engine keeps files of its own until its page ends. The
  // job's drawing owns the printer; `printerGone` runs, on either thread, once it is destroyed.
  static std::unique_ptr<ChartOutputJob> page(const ChartGraph& graph,
                                              std::unique_ptr<QPrinter> printer,
                                              const QRectF& target, QSizeF size,
                                              std::function<void()> done,
                                              std::function<void()> printerGone = {});
  ~ChartOutputJob();
  ChartOutputJob(const ChartOutputJob&) = delete;
  ChartOutputJob& operator=(const ChartOutputJob&) = delete;

  // The work of each step (see ChartRenderJob), for tests and measuring; set before the loop's
  // next turn, when the drawing starts.
  void setStepBudget(qsizetype budget);
  // Called on the drawing's thread before each step (tests): the step waits for it. Set before
  // the loop's next turn.
  void setStepGate(std::function<void()> gate);
  // Called as the drawing goes on with the share of it done, from 0 to 1.
  void setProgressCallback(std::function<void(double)> progress) {
    m_progress = std::move(progress);
  }
  bool isComplete() const { return m_complete; }
  // Steps drawn so far.
  int steps() const;

 private:
  struct Drawing;
  // Copies `graph` for the drawing.
  explicit ChartOutputJob(const ChartGraph& graph);
  void start();
  void look();

  std::shared_ptr<Drawing> m_drawing;
  std::function<void()> m_deliver;
  std::function<void(double)> m_progress;
  double m_reported = 0;
  bool m_started = false;
  bool m_complete = false;
  QTimer m_timer;
};
