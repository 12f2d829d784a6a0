#include "chart/ChartGraph.h"

#include "chart/ChartAxisLabels.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLegendDelegate.h"
#include "chart/ChartRenderer.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartScatterPlotDelegate.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

QRectF inset(const QRectF& r, const ChartPadding& p) {
  return QRectF(r.x() + p.left, r.y() + p.bottom, std::max(0.0, r.width() - p.left - p.right),
                std::max(0.0, r.height() - p.top - p.bottom));
}

ChartLineStyle line(ChartColor color, double width) { return ChartLineStyle{width, color}; }

// A legend moved down to clear the x title stops this far above the chart's bottom edge.
constexpr double kLegendEdgeMargin = 2;
// Content kept clear of an axis line leaves this gap beside it.
constexpr double kClearOfAxisLine = 2;
// A plot area gives up no more of its height to the legend, nor of its width to the tick labels,
// than leaves this share of it.
constexpr double kLeastPlotAreaShare = 0.5;
// Tick labels keep this far inside the chart's edges: a glyph's ink may reach a little past its
// advance.
constexpr double kLabelEdgeMargin = 2;

// The widest a legend may be before it wraps: moved sideways by `shift`, it still fits the chart.
double legendWidth(const ChartGraphLayout& layout, double shift) {
  return layout.bounds.width() - 2 * kLegendEdgeMargin - std::abs(shift);
}

}  // namespace

ChartGraph::ChartGraph(const QRectF& frame) : m_size(frame.size()), m_plotSpace(*this) {
  m_plotAreaFrame.setOwner(this);
  m_plotSpace.setOwner(this);
  m_xAxis.setOwner(this);
  m_yAxis.setOwner(this);
}

ChartGraph::~ChartGraph() {
  for (const auto& plot : m_plots) plot->setOwner(nullptr);
  if (m_legend) m_legend->setOwner(nullptr);
}

void ChartGraph::applyPlainWhiteTheme() {
  m_fill = ChartColor::whiteColor();
  m_plotAreaFrame.setFill(ChartColor::whiteColor());
  m_plotAreaFrame.setBorderLineStyle(line(ChartColor::blackColor(), 1));
  m_plotAreaFrame.setCornerRadius(0);
  m_plotAreaFrame.plotArea().setFill(std::nullopt);
  ChartTextStyle text;
  text.fontSize = 14;
  for (ChartAxis* axis : {&m_xAxis, &m_yAxis}) {
    axis->setLabelingPolicy(ChartLabelingPolicy::FixedInterval);
    axis->setAxisLineStyle(line(ChartColor::grayColor(), 1));
    axis->setMajorIntervalLength(0.5);
    axis->setMinorTicksPerInterval(4);
    axis->setMajorTickLineStyle(line(ChartColor::grayColor(), 1));
    axis->setMajorTickLength(7);
    axis->setMinorTickLineStyle(line(ChartColor::blackColor(), 1));
    axis->setMinorTickLength(5);
    axis->setLabelTextStyle(text);
    axis->setTitleTextStyle(text);
    axis->setMajorGridLineStyle(std::nullopt);
  }
  setNeedsDisplay();
}

void ChartGraph::setBounds(const QRectF& frame) {
  assign(m_size, QSizeF(std::max(0.0, frame.width()), std::max(0.0, frame.height())));
}

void ChartGraph::setPadding(const ChartPadding& v) { assign(m_padding, v); }
void ChartGraph::setFill(const std::optional<ChartColor>& v) { assign(m_fill, v); }
void ChartGraph::setTitle(const QString& v) { assign(m_title, v); }
void ChartGraph::setTitleTextStyle(const ChartTextStyle& v) { assign(m_titleTextStyle, v); }
void ChartGraph::setTitleDisplacement(QPointF v) { assign(m_titleDisplacement, v); }

void ChartGraph::addPlot(const std::shared_ptr<ChartScatterPlot>& plot) {
  // Its owner tells whether it is here already: searching the plots would make building a chart
  // of many series quadratic.
  if (!plot || plot->owner() == this) return;
  m_plots << plot;
  plot->setOwner(this);
  setNeedsDisplay();
}

void ChartGraph::removePlot(const std::shared_ptr<ChartScatterPlot>& plot) {
  if (!plot || !m_plots.removeOne(plot)) return;
  plot->setOwner(nullptr);
  setNeedsDisplay();
}

std::shared_ptr<ChartScatterPlot> ChartGraph::plotWithIdentifier(const QVariant& identifier) const {
  for (const auto& plot : m_plots) {
    if (plot->identifier() == identifier) return plot;
  }
  return nullptr;
}

void ChartGraph::setLegend(const std::shared_ptr<ChartLegend>& legend) {
  if (m_legend) m_legend->setOwner(nullptr);
  m_legend = legend;
  if (m_legend) m_legend->setOwner(this);
  m_press = Press::None;
  setNeedsDisplay();
}
void ChartGraph::setLegendAnchor(qint64 v) { assign(m_legendAnchor, v); }
void ChartGraph::setLegendDisplacement(QPointF v) { assign(m_legendDisplacement, v); }

ChartGraphLayout ChartGraph::layout(QSizeF size) const { return keptLayout(size); }

const ChartGraphLayout& ChartGraph::keptLayout(QSizeF size) const {
  if (!m_layout || m_layout->first != size) m_layout.emplace(size, layoutAt(size));
  return m_layout->second;
}

ChartGraphLayout ChartGraph::layoutAt(QSizeF size) const {
  ChartGraphLayout out;
  out.bounds = QRectF(QPointF(0, 0), size);
  out.plotAreaFrame = inset(out.bounds, m_padding);
  out.plotArea = inset(out.plotAreaFrame, m_plotAreaFrame.padding());
  if (!m_title.isEmpty()) {
    const QFontMetricsF metrics(m_titleTextStyle.font());
    const QSizeF text = metrics.boundingRect(QRectF(), Qt::AlignHCenter, m_title).size();
    const double centre = out.plotAreaFrame.center().x() + m_titleDisplacement.x();
    const double top = out.plotAreaFrame.y() + out.plotAreaFrame.height() + m_titleDisplacement.y();
    out.title = QRectF(centre - text.width() / 2, top - text.height(), text.width(), text.height());
  }
  const double paddedWidth = out.plotArea.width();
  makeRoomForTheYLabels(out);
  makeRoomForTheXLabels(out, paddedWidth * kLeastPlotAreaShare);
  if (m_legend) {
    out.legend = m_legend->layout(legendWidth(out, m_legendDisplacement.x()));
    out.legendFrame = ChartLegend::frameForAnchor(out.bounds, out.legend.size, m_legendAnchor,
                                                  m_legendDisplacement);
    keepLegendClearOfTheXAxis(out);
  }
  return out;
}

void ChartGraph::makeRoomForTheYLabels(ChartGraphLayout& layout) const {
  QRectF& area = layout.plotArea;
  const ChartTicks ticks =
      m_yAxis.ticks(m_plotSpace.yRange(), ChartTicks::maxMajorFor(area.height()));
  const ChartScaleMap map = m_plotSpace.yScaleMap(area.height());
  double widest = 0;
  for (const ChartAxisLabel& label : ChartAxisLabels::layout(m_yAxis, ticks, map, layout)) {
    widest = std::max(widest, label.rect.width());
  }
  // Between the labels and the y title the same gap as between the labels and the axis line;
  // without a title the labels only have to stay inside the chart.
  const double fromAxis = ChartAxisLabels::distanceFromTheAxis(m_yAxis);
  const double room = m_yAxis.title().isEmpty()
                          ? area.x() - layout.bounds.x() - fromAxis
                          : m_yAxis.titleOffset() - fromAxis - std::max(0.0, m_yAxis.labelOffset());
  layout.yTitleOffset = m_yAxis.titleOffset();
  // Labels wider than the chart can hold (values of hundreds of digits) still leave the plot area
  // the same least share as the legend does.
  const double shift = std::min(widest - room, area.width() * (1 - kLeastPlotAreaShare));
  if (!(shift > 0)) return;
  area.setX(area.x() + shift);  // its right edge stays
  layout.yTitleOffset += shift;
}

void ChartGraph::makeRoomForTheXLabels(ChartGraphLayout& layout, double leastWidth) const {
  QRectF& area = layout.plotArea;
  const double left = layout.bounds.left() + kLabelEdgeMargin;
  const double right = layout.bounds.right() - kLabelEdgeMargin;
  // A narrower plot area moves the labels and may label fewer ticks: a few rounds settle it.
  for (int round = 0; round < 4 && area.width() > leastWidth; ++round) {
    const ChartTicks ticks =
        m_xAxis.ticks(m_plotSpace.xRange(), ChartTicks::maxMajorFor(area.width()));
    const ChartScaleMap map = m_plotSpace.xScaleMap(area.width());
    const QList<ChartAxisLabel> labels = ChartAxisLabels::centred(m_xAxis, ticks, map, layout);
    // A label at fraction f of the width stands at x + f * width. The right edge comes in first,
    // the left edge staying; then the left edge, the right edge staying.
    double toRight = area.width();
    for (const ChartAxisLabel& label : labels) {
      const double f = (label.rect.center().x() - area.x()) / area.width();
      if (f > 0) toRight = std::min(toRight, (right - label.rect.width() / 2 - area.x()) / f);
    }
    toRight = std::max(toRight, leastWidth);
    const double end = area.x() + toRight;
    double toLeft = toRight;
    for (const ChartAxisLabel& label : labels) {
      const double f = (label.rect.center().x() - area.x()) / area.width();
      if (f < 1) toLeft = std::min(toLeft, (end - left - label.rect.width() / 2) / (1 - f));
    }
    toLeft = std::max(toLeft, leastWidth);
    if (!(toLeft < area.width())) return;
    area = QRectF(end - toLeft, area.y(), toLeft, area.height());
  }
}

double ChartGraph::lowestTextBelowThePlotArea(const ChartGraphLayout& layout) const {
  const QRectF& area = layout.plotArea;
  double lowest = area.y();
  const ChartTicks ticks =
      m_xAxis.ticks(m_plotSpace.xRange(), ChartTicks::maxMajorFor(area.width()));
  const ChartScaleMap map = m_plotSpace.xScaleMap(area.width());
  for (const ChartAxisLabel& label : ChartAxisLabels::layout(m_xAxis, ticks, map, layout)) {
    lowest = std::min(lowest, label.rect.y());
  }
  if (!m_xAxis.title().isEmpty()) {
    const QFontMetricsF metrics(m_xAxis.titleTextStyle().font());
    const double height =
        metrics.boundingRect(QRectF(), Qt::AlignHCenter, m_xAxis.title()).height();
    lowest = std::min(lowest, area.y() - m_xAxis.titleOffset() - height);
  }
  return lowest;
}

void ChartGraph::keepLegendClearOfTheXAxis(ChartGraphLayout& layout) const {
  // Only a legend along the bottom edge and below the plot area meets the x labels and title; one
  // placed over the plot area stays where it was put.
  if (!layout.legendFrame || m_legendAnchor < 0 || m_legendAnchor > 2) return;
  QRectF& frame = *layout.legendFrame;
  if (!(frame.y() < layout.plotArea.y())) return;
  const double overlap = frame.bottom() - lowestTextBelowThePlotArea(layout);
  if (!(overlap > 0)) return;
  // The legend moves down first, as far as the chart's edge allows, then the plot area gives up
  // the rest of the height from below, down to the least share it keeps.
  const double down = std::clamp(frame.y() - kLegendEdgeMargin, 0.0, overlap);
  frame.translate(0, -down);
  QRectF& area = layout.plotArea;
  const double up = std::clamp(overlap - down, 0.0, area.height() * (1 - kLeastPlotAreaShare));
  area.setY(area.y() + up);  // its far edge (the top, y upward) stays
  // A legend taller still shows the rows that fit.
  const double still = overlap - down - up;
  if (still > 1e-9) {
    layout.legend =
        m_legend->layout(legendWidth(layout, m_legendDisplacement.x()), frame.height() - still);
    frame = ChartLegend::frameForAnchor(layout.bounds, layout.legend.size, m_legendAnchor,
                                        m_legendDisplacement)
                .translated(0, -down);
  }
}

QRectF ChartGraph::plotAreaRect() const { return keptLayout(m_size).plotArea; }

QRectF ChartGraph::plotAreaBounds() const { return QRectF(QPointF(0, 0), plotAreaRect().size()); }

QMarginsF ChartGraph::axisLineMargins() const {
  // Half of a line lies inside the plot area; the gap keeps text off it.
  auto margin = [](const std::optional<ChartLineStyle>& line) {
    return line && line->lineWidth > 0 ? std::min(line->lineWidth, 1e3) / 2 + kClearOfAxisLine
                                       : 0.0;
  };
  return QMarginsF(margin(m_yAxis.axisLineStyle()), 0, 0, margin(m_xAxis.axisLineStyle()));
}

QPointF ChartGraph::convertToPlotArea(QPointF p) const { return p - plotAreaRect().topLeft(); }

QPointF ChartGraph::convertFromPlotArea(QPointF p) const { return p + plotAreaRect().topLeft(); }

std::optional<qsizetype> ChartGraph::legendEntryAt(QPointF p) const {
  if (!m_legend) return std::nullopt;
  const ChartGraphLayout& graphLayout = keptLayout(m_size);
  const ChartLegendLayout& legendLayout = graphLayout.legend;
  const QRectF frame = *graphLayout.legendFrame;
  if (!frame.contains(p)) return std::nullopt;
  const QPointF local = p - frame.topLeft();
  for (qsizetype i = 0; i < legendLayout.entries.size(); ++i) {
    if (legendLayout.entries[i].contains(local)) return i;
  }
  return std::nullopt;
}

std::optional<ChartSymbolHit> ChartGraph::symbolAt(QPointF p) const {
  const QRectF area = plotAreaRect();
  if (!area.contains(p)) return std::nullopt;
  const QPointF local = p - area.topLeft();
  const ChartScaleMap x = m_plotSpace.xScaleMap(area.width());
  const ChartScaleMap y = m_plotSpace.yScaleMap(area.height());
  for (auto it = m_plots.crbegin(); it != m_plots.crend(); ++it) {
    if (const auto index = (*it)->indexOfSymbolAt(local, x, y)) return ChartSymbolHit{*it, *index};
  }
  return std::nullopt;
}

bool ChartGraph::pointerDown(QPointF p, const ChartPointerEvent& event) {
  m_press = Press::None;
  m_pressedEntry.reset();
  if (const auto entry = legendEntryAt(p)) {
    m_press = Press::Legend;
    m_pressedEntry = entry;
    return true;
  }
  if (const auto hit = symbolAt(p)) {
    m_press = Press::Symbol;
    if (ChartScatterPlotDelegate* delegate = hit->plot->delegate()) {
      delegate->plotSymbolWasSelectedAtRecordIndex(*hit->plot, hit->index);
    }
    return true;
  }
  m_press = Press::PlotSpace;
  return m_plotSpace.pointingDeviceDownEvent(event, p);
}

bool ChartGraph::pointerDragged(QPointF p, const ChartPointerEvent& event) {
  if (m_press == Press::Legend || m_press == Press::Symbol) return true;
  return m_plotSpace.pointingDeviceDraggedEvent(event, p);
}

bool ChartGraph::pointerUp(QPointF p, const ChartPointerEvent& event) {
  const Press press = std::exchange(m_press, Press::None);
  const std::optional<qsizetype> pressed = std::exchange(m_pressedEntry, std::nullopt);
  if (press == Press::Symbol) return true;
  if (press == Press::Legend) {
    const std::shared_ptr<ChartLegend> legend = m_legend;
    if (legend && pressed && legendEntryAt(p) == pressed && *pressed < legend->plots().size()) {
      const std::shared_ptr<ChartScatterPlot> plot = legend->plots()[*pressed];
      if (plot && legend->delegate()) legend->delegate()->legendEntryWasSelected(*legend, *plot);
    }
    return true;
  }
  return m_plotSpace.pointingDeviceUpEvent(event, p);
}

bool ChartGraph::scrollWheel(QPointF delta) {
  if (!m_plotSpace.allowsUserInteraction()) return false;
  m_plotSpace.scrollBy(delta);
  return true;
}

void ChartGraph::renderInto(QPaintDevice& device, const QRectF& target, QSizeF size,
                            bool annotations) const {
  renderer().render(*this, device, target, size, annotations);
}

ChartRenderer& ChartGraph::renderer() const {
  if (!m_renderer) m_renderer = std::make_unique<ChartRenderer>();
  return *m_renderer;
}

QImage ChartGraph::imageOfLayer() const {
  QImage image = emptyLayerImage();
  if (!image.isNull()) renderInto(image, QRectF(QPointF(0, 0), m_size), m_size);
  return image;
}

QImage ChartGraph::emptyLayerImage() const {
  const QSize pixels(int(std::ceil(m_size.width())), int(std::ceil(m_size.height())));
  if (pixels.isEmpty()) return QImage();
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

QByteArray ChartGraph::dataForPDF() const {
  if (m_size.isEmpty()) return QByteArray();
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  renderInto(*pdfWriter(buffer, m_size), QRectF(QPointF(0, 0), m_size), m_size);
  return data;
}

std::unique_ptr<QPdfWriter> ChartGraph::pdfWriter(QIODevice& device, QSizeF size) {
  auto writer = std::make_unique<QPdfWriter>(&device);
  writer->setResolution(72);  // one device unit per point
  writer->setPageSize(QPageSize(size, QPageSize::Point));
  writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  return writer;
}

void ChartGraph::setNeedsDisplay() {
  m_layout.reset();
  if (m_displayCallback) m_displayCallback();
}

void ChartGraph::setNeedsOverlayDisplay() {
  if (m_overlayDisplayCallback) {
    m_overlayDisplayCallback();
  } else {
    setNeedsDisplay();
  }
}
