#include "chart/ChartOutputJob.h"

#include "chart/ChartGraph.h"
#include "chart/ChartGraphCopy.h"
#include "chart/ChartRenderJob.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QThread>

#include <atomic>
#include <new>

namespace {

// How often the loop looks in on the drawing: often enough for a progress bar, rarely enough
// to cost nothing.
constexpr int kLookIntervalMs = 25;

// Qt's PDF engine spends about a third of a PDF's time ending the page, in the last step: the
// progress keeps that share for it.
constexpr double kPdfDrawnShare = 0.65;

}  // namespace

// What the job and its drawing thread share. The drawing thread writes the results before it sets
// `finished`; the job reads them only after it has seen it.
struct ChartOutputJob::Drawing {
  std::shared_ptr<const ChartGraph> graph;
  QRectF target;
  QSizeF size;
  std::function<void()> gate;  // set before the drawing starts
  std::atomic<qsizetype> budget{ChartRenderJob::kDefaultStepBudget};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  std::atomic<int> steps{0};
  std::atomic<double> fraction{0};
  double drawnShare = 1;  // of the progress, when the last step begins

  // Runs on the drawing thread: draws, leaving its result below.
  std::function<void(Drawing&)> draw;
  QImage image;
  QByteArray pdf;
  std::unique_ptr<QPrinter> printer;
  std::function<void()> printerGone;

  ~Drawing() {
    if (!printer) return;
    printer.reset();
    if (printerGone) printerGone();
  }

  // Steps `render` to its end; answers false when cancelled first.
  bool run(ChartRenderJob& render) {
    while (!render.isComplete()) {
      if (gate) gate();
      if (cancelled) return false;
      render.step(budget);
      ++steps;
      fraction = render.isComplete() ? 1.0 : render.fractionDone() * drawnShare;
    }
    return true;
  }

  void runOnThisThread() {
    try {
      if (!cancelled) draw(*this);
    } catch (const std::bad_alloc&) {
      // Too large to draw: nothing is written, as the one-go output leaves an empty result.
      image = QImage();
      pdf.clear();
    }
    graph.reset();
    finished.store(true, std::memory_order_release);
  }
};

ChartOutputJob::ChartOutputJob(const ChartGraph& graph) : m_drawing(std::make_shared<Drawing>()) {
  Drawing& d = *m_drawing;
  d.graph = ChartGraphCopy::of(graph);
  // The whole graph at its size, unless the output places it otherwise.
  d.size = d.graph->bounds().size();
  d.target = QRectF(QPointF(0, 0), d.size);
  // The drawing starts on the loop's next turn, once the job has been set up.
  m_timer.setInterval(0);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
  m_timer.start();
}

ChartOutputJob::~ChartOutputJob() { m_drawing->cancelled = true; }

void ChartOutputJob::setStepBudget(qsizetype budget) { m_drawing->budget = budget; }

void ChartOutputJob::setStepGate(std::function<void()> gate) { m_drawing->gate = std::move(gate); }

int ChartOutputJob::steps() const { return m_drawing->steps; }

std::unique_ptr<ChartOutputJob> ChartOutputJob::image(const ChartGraph& graph,
                                                      std::function<void(const QImage&)> done) {
  std::unique_ptr<ChartOutputJob> job(new ChartOutputJob(graph));
  Drawing& drawing = *job->m_drawing;
  drawing.draw = [](Drawing& d) {
    QImage image = d.graph->emptyLayerImage();
    bool whole = false;
    {
      ChartRenderJob render(d.graph, image, d.target, d.size);
      whole = d.run(render);
    }
    if (whole) d.image = std::move(image);
  };
  job->m_deliver = [&drawing, done = std::move(done)] { done(drawing.image); };
  return job;
}

std::unique_ptr<ChartOutputJob> ChartOutputJob::pdf(const ChartGraph& graph,
                                                    std::function<void(const QByteArray&)> done) {
  std::unique_ptr<ChartOutputJob> job(new ChartOutputJob(graph));
  Drawing& drawing = *job->m_drawing;
  drawing.drawnShare = kPdfDrawnShare;
  drawing.draw = [](Drawing& d) {
    QByteArray pdf;
    bool whole = false;
    {
      QBuffer buffer(&pdf);
      buffer.open(QIODevice::WriteOnly);
      const std::unique_ptr<QPdfWriter> writer = ChartGraph::pdfWriter(buffer, d.size);
      // An empty size begins no page and leaves no PDF, as dataForPDF() does.
      ChartRenderJob render(d.graph, *writer, d.target, d.size);
      whole = d.run(render);
      // A PDF given up is not finished: finishing its page would take as long again.
      if (!whole) render.abandon();
    }
    if (whole) d.pdf = std::move(pdf);
  };
  job->m_deliver = [&drawing, done = std::move(done)] { done(drawing.pdf); };
  return job;
}

std::unique_ptr<ChartOutputJob> ChartOutputJob::page(const ChartGraph& graph,
                                                     std::unique_ptr<QPrinter> printer,
                                                     const QRectF& target, QSizeF size,
                                                     std::function<void()> done,
                                                     std::function<void()> printerGone) {
  std::unique_ptr<ChartOutputJob> job(new ChartOutputJob(graph));
  Drawing& drawing = *job->m_drawing;
  drawing.target = target;
  drawing.size = size;
  drawing.printer = std::move(printer);
  drawing.printerGone = std::move(printerGone);
  drawing.drawnShare = kPdfDrawnShare;  // a printer's engine writes PDF too
  drawing.draw = [](Drawing& d) {
    // The painter ends the page when the render goes, cancelled or not.
    ChartRenderJob render(d.graph, *d.printer, d.target, d.size);
    d.run(render);
  };
  job->m_deliver = std::move(done);
  return job;
}

void ChartOutputJob::start() {
  // A thread of its own, not one of Qt's global pool: Qt scales and converts images for the
  // windows on that pool's threads and waits for them. The thread holds the drawing until it has
  // ended, so that a cancelled job need not wait.
  QThread* thread = QThread::create([drawing = m_drawing] { drawing->runOnThisThread(); });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  // Once the loop has ended, nothing takes the output: the drawing is stopped and waited for
  // before the application tears down the fonts and engines it uses.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QObject::connect(app, &QCoreApplication::aboutToQuit, thread,
                     [thread, drawing = std::weak_ptr<Drawing>(m_drawing)] {
                       if (const std::shared_ptr<Drawing> d = drawing.lock()) d->cancelled = true;
                       thread->wait();
                     });
  }
  thread->start();
}

void ChartOutputJob::look() {
  Drawing& d = *m_drawing;
  if (!m_started) {
    m_started = true;
    m_timer.setInterval(kLookIntervalMs);
    start();
    return;
  }
  const bool finished = d.finished.load(std::memory_order_acquire);
  // Stopped at the loop's end: what it drew is not the output.
  if (finished && d.cancelled) return m_timer.stop();
  const double fraction = finished ? 1.0 : d.fraction.load();
  if (finished) {
    m_timer.stop();
    m_complete = true;
  }
  if (m_progress && (finished || fraction != m_reported)) m_progress(fraction);
  m_reported = fraction;
  if (finished && m_deliver) m_deliver();
}
