/*
 * Keeps one image of the chart and decides at each paint whether it still fits, must be rendered
 * at once, or is to be built by a job that a zero-delay timer advances. The graph's two callbacks
 * drive the repainting: a chart change discards image and job, while an overlay change only
 * schedules the area of the annotations. Both callbacks capture the view, so they are cleared
 * before it goes or takes another graph. Input handlers flip the y axis and pass the event on to
 * the graph.
 */
#include "chart/ChartHostingView.h"

#include "chart/ChartAnnotationPainter.h"
#include "chart/ChartGraph.h"
#include "chart/ChartPrintGeometry.h"
#include "chart/ChartRenderJob.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>

namespace {
// Renders in steps, for measuring how long a large chart takes to appear.
Q_LOGGING_CATEGORY(lcChartSteps, "vorn.chart.steps", QtWarningMsg)
}  // namespace

ChartHostingView::ChartHostingView(QWidget* parent)
    : QWidget(parent), m_stepBudget(ChartRenderJob::kDefaultStepBudget) {
  // The chart image starts out transparent, so Qt has to go on preparing the background beneath
  // it.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Single shot, because stepJob starts the timer again after each unfinished step; the zero
  // interval lets pending events run in between.
  m_stepTimer.setSingleShot(true);
  m_stepTimer.setInterval(0);
  QObject::connect(&m_stepTimer, &QTimer::timeout, this, [this] {
    if (!m_job) return;
    stepJob();
    update();
  });
}

// The graph is shared and may outlive the view, so callbacks left in place would call into a
// destroyed widget.
ChartHostingView::~ChartHostingView() {
  dropJob();
  if (m_graph) {
    m_graph->setDisplayCallback(nullptr);
    m_graph->setOverlayDisplayCallback(nullptr);
  }
}

void ChartHostingView::setHostedGraph(const std::shared_ptr<ChartGraph>& graph) {
  if (m_graph) {
    m_graph->setDisplayCallback(nullptr);
    m_graph->setOverlayDisplayCallback(nullptr);
  }
  dropJob();
  m_graph = graph;
  if (m_graph) {
    // Set before the callbacks are installed, so the new bounds do not trigger chartChanged; the
    // call at the end does that once, also when there is no graph.
    m_graph->setBounds(QRectF(QPointF(0, 0), QSizeF(size())));
    m_graph->setDisplayCallback([this] { chartChanged(); });
    m_graph->setOverlayDisplayCallback([this] { overlayChanged(); });
  }
  updateCursor();
  chartChanged();
}

void ChartHostingView::chartChanged() {
  // A null image measures 0 by 0, so it fails the size comparison in paintEvent and the chart is
  // rendered again.
  m_rendered = QImage();
  dropJob();
  update();
}

// Runs the first step at once, so that the paint that started the job has something to show. A job
// that finishes in that step is already gone on return, which is why paintEvent tests m_job again
// afterwards.
void ChartHostingView::startJob(QSize pixels, double ratio) {
  m_job = std::make_unique<ChartRenderJob>(m_graph, pixels, QSizeF(size()));
  m_jobRatio = ratio;
  m_jobSteps = 0;
  m_jobClock.start();
  qCDebug(lcChartSteps) << "render in steps started:" << m_graph->allPlots().size() << "plots";
  stepJob();
}

// Needs a job. The image is taken out before the job is destroyed, and only a finished job adds to
// the render count.
void ChartHostingView::stepJob() {
  ++m_jobSteps;
  if (m_job->step(m_stepBudget)) {
    qCDebug(lcChartSteps) << "render in steps complete:" << m_jobSteps << "steps,"
                          << m_jobClock.elapsed() << "ms";
    m_rendered = m_job->takeImage();
    m_rendered.setDevicePixelRatio(m_jobRatio);
    m_job.reset();
    ++m_chartRenderCount;
  } else {
    m_stepTimer.start();
  }
}

void ChartHostingView::dropJob() {
  m_stepTimer.stop();
  m_job.reset();
}

void ChartHostingView::overlayChanged() {
  // Where they were painted is cleared from the kept chart, where they are now painted anew.
  update(m_paintedOverlay.united(overlayRegion()));
}

QRegion ChartHostingView::overlayRegion() const {
  QRegion region;
  if (!m_graph) return region;
  const QRect widget = rect();
  for (const QRectF& r :
       ChartAnnotationPainter::paintedRects(*m_graph, m_graph->plotAreaRect(), height())) {
    // Rounded outward to whole pixels, so that partly covered edges are repainted too: a span from
    // 10.2 to 20.5 becomes 10 to 21.
    region += r.toAlignedRect().intersected(widget);
  }
  return region;
}

void ChartHostingView::setOpenHandCursor(const QCursor& cursor) {
  m_openHandCursor = cursor;
  updateCursor();
}

void ChartHostingView::updateCursor() {
  if (m_graph) {
    setCursor(m_openHandCursor);
  } else {
    unsetCursor();
  }
}

// A placement exists only when there is a graph, so m_graph needs no check of its own here.
void ChartHostingView::print(QPrinter& printer) const {
  if (const std::optional<PrintPlacement> placement = printPlacement(printer))
    m_graph->renderInto(printer, placement->target, placement->layout);
}

std::optional<ChartHostingView::PrintPlacement> ChartHostingView::printPlacement(
    const QPrinter& printer) const {
  if (!m_graph || m_printRect.isEmpty()) return std::nullopt;
  // Laid out as the window shows it, so that labels and legend stand as apart as on the screen,
  // then scaled as a whole onto the page.
  QSizeF shown(size());
  // A view that has no size yet borrows the window's minimum size, and failing that the print
  // rectangle's.
  if (shown.isEmpty()) shown = QSizeF(window()->minimumSize());
  if (shown.isEmpty()) shown = m_printRect.size();
  const QSizeF layout = ChartPrintGeometry::layoutSize(shown, QSizeF(minimumSize()));
  const QRectF fitted = ChartPrintGeometry::fittedRect(layout, m_printRect);
  if (fitted.isEmpty()) return std::nullopt;
  // A point is 1/72 inch: at 600 dpi the scale is about 8.33, and 72 points become 600 device
  // pixels. Only the target is scaled; the layout size stays in points.
  const double scale = printer.resolution() / 72.0;
  return PrintPlacement{QRectF(fitted.topLeft() * scale, fitted.size() * scale), layout};
}

// Flips y, which grows downward in the widget: at a height of 300, y 20 becomes 280.
QPointF ChartHostingView::graphPoint(QPointF p) const { return QPointF(p.x(), height() - p.y()); }

void ChartHostingView::paintEvent(QPaintEvent*) {
  if (!m_graph || width() <= 0 || height() <= 0) return;
  const double ratio = devicePixelRatioF();
  // Rounded to whole pixels: 333 by 200 at a ratio of 1.5 gives 500 by 300.
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  // The ratio can change without the graph reporting anything, as when the window moves to another
  // screen, so a running job is checked here too.
  if (m_job && (m_job->image().size() != pixels || m_jobRatio != ratio)) dropJob();
  if (!m_job && (m_rendered.size() != pixels || m_rendered.devicePixelRatio() != ratio) &&
      ChartRenderJob::suits(*m_graph)) {
    m_rendered = QImage();
    startJob(pixels, ratio);
  }
  // Renders the whole chart within this paint when steps do not suit it.
  if (!m_job && (m_rendered.size() != pixels || m_rendered.devicePixelRatio() != ratio)) {
    m_rendered = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_rendered.fill(Qt::transparent);
    ++m_chartRenderCount;
    m_graph->renderInto(m_rendered, QRectF(QPointF(0, 0), QSizeF(pixels)), QSizeF(size()), false);
    // Set only after rendering, because the target rectangle above is in image pixels; set
    // earlier, the ratio would scale the drawing a second time.
    m_rendered.setDevicePixelRatio(ratio);
  }
  QPainter painter(this);
  if (m_job) {
    // One image pixel to each device pixel, as the kept chart is shown.
    painter.drawImage(QRectF(rect()), m_job->image());
  } else {
    painter.drawImage(QPointF(0, 0), m_rendered);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  ChartAnnotationPainter::paint(painter, *m_graph, m_graph->plotAreaRect(), height());
  // Remembered so that overlayChanged can also repaint the places the annotations have left.
  m_paintedOverlay = overlayRegion();
}

void ChartHostingView::resizeEvent(QResizeEvent*) {
  // New bounds reach chartChanged through the graph's display callback, which drops the kept chart.
  if (m_graph) m_graph->setBounds(QRectF(QPointF(0, 0), QSizeF(size())));
}

void ChartHostingView::mousePressEvent(QMouseEvent* event) {
  if (!m_graph || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_clickCount = 1;
  m_graph->pointerDown(graphPoint(event->position()), {m_clickCount, event->modifiers()});
}

// Qt sends this in place of the second press, so the graph sees down and up with count 1, then
// down and up with count 2.
void ChartHostingView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!m_graph || event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  m_clickCount = 2;
  m_graph->pointerDown(graphPoint(event->position()), {m_clickCount, event->modifiers()});
}

void ChartHostingView::mouseMoveEvent(QMouseEvent* event) {
  // Tests buttons(), the held ones, since button() names none for a move.
  if (!m_graph || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  m_graph->pointerDragged(graphPoint(event->position()), {m_clickCount, event->modifiers()});
}

void ChartHostingView::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_graph || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  m_graph->pointerUp(graphPoint(event->position()), {m_clickCount, event->modifiers()});
}

void ChartHostingView::wheelEvent(QWheelEvent* event) {
  if (!m_graph) return QWidget::wheelEvent(event);
  // Eighths of a degree: a notch of 15 degrees moves the ranges by 15 points.
  const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
  if (m_graph->scrollWheel(QPointF(delta.x(), delta.y()))) {
    event->accept();
  } else {
    // An ignored wheel event goes on to the parent widget, which may scroll instead.
    event->ignore();
  }
}
