#include "chart/ChartRenderer.h"

#include "chart/ChartAnnotation.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartScatterPlot.h"

#include <qcustomplot.h>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainterPath>

#include <cmath>

namespace {

// Ticks and labels computed by the layer, handed to QCustomPlot as they are.
class LayerTicker : public QCPAxisTicker {
 public:
  QVector<double> major, minor;
  QVector<QString> labels;

  void generate(const QCPRange&, const QLocale&, QChar, int, QVector<double>& ticks,
                QVector<double>* subTicks, QVector<QString>* tickLabels) override {
    ticks = major;
    if (subTicks) *subTicks = minor;
    if (tickLabels) *tickLabels = labels;
  }
};

// Converts the layer's coordinates (y upward) to the painter's (y downward) at one height.
struct Flip {
  double height;
  QPointF operator()(QPointF p) const { return QPointF(p.x(), height - p.y()); }
  QRectF operator()(const QRectF& r) const {
    return QRectF(r.x(), height - r.y() - r.height(), r.width(), r.height());
  }
};

QPen penOf(const std::optional<ChartLineStyle>& style) {
  return style ? style->pen() : QPen(Qt::NoPen);
}

bool usable(const ChartRange& r) {
  return std::isfinite(r.location) && std::isfinite(r.length) && r.length != 0 &&
         std::abs(r.length) < 1e250;
}

void setUpAxis(QCPAxis& axis, const ChartAxis& layer, const ChartRange& range) {
  // A range QCustomPlot refuses is one the layer's map treats as a point in the middle: any range
  // around that value maps it there too.
  if (usable(range)) {
    axis.setRange(range.minLimit(), range.maxLimit());
    axis.setRangeReversed(range.length < 0);
  } else {
    const double centre = std::isfinite(range.location) ? range.location : 0.0;
    axis.setRange(centre - 1, centre + 1);
    axis.setRangeReversed(false);
  }
  const ChartTicks ticks = layer.ticks(range);
  auto ticker = QSharedPointer<LayerTicker>::create();
  ticker->major = QVector<double>(ticks.major.begin(), ticks.major.end());
  ticker->minor = QVector<double>(ticks.minor.begin(), ticks.minor.end());
  for (double v : ticks.major) ticker->labels << layer.labelForValue(v);
  axis.setTicker(ticker);

  axis.setVisible(true);
  axis.setLabel(QString());
  axis.setBasePen(penOf(layer.axisLineStyle()));
  axis.setTicks(true);
  axis.setTickPen(penOf(layer.majorTickLineStyle()));
  axis.setSubTickPen(penOf(layer.minorTickLineStyle()));
  const int major = std::max(0, int(std::lround(layer.majorTickLength())));
  const int minor = std::max(0, int(std::lround(layer.minorTickLength())));
  axis.setTickLength(major / 2, major - major / 2);
  axis.setSubTickLength(minor / 2, minor - minor / 2);
  axis.setSubTicks(!ticks.minor.isEmpty());
  axis.setTickLabels(layer.labelingPolicy() != ChartLabelingPolicy::None);
  axis.setTickLabelFont(layer.labelTextStyle().font());
  axis.setTickLabelColor(layer.labelTextStyle().color.toQColor());
  axis.setTickLabelPadding(std::max(0, int(std::lround(layer.labelOffset()))));
  axis.setTickLabelRotation(0);
  axis.grid()->setVisible(layer.majorGridLineStyle().has_value());
  axis.grid()->setPen(penOf(layer.majorGridLineStyle()));
  axis.grid()->setZeroLinePen(Qt::NoPen);
  axis.grid()->setSubGridVisible(false);
}

bool finite(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}

// Text and boxes placed from data values may land anywhere; what is not finite is not drawn.
void drawText(QPainter& painter, const QRectF& rect, const QString& text,
              const ChartTextStyle& style, Qt::Alignment vertical = Qt::AlignTop) {
  if (!finite(rect)) return;
  painter.setFont(style.font());
  painter.setPen(style.color.toQColor());
  painter.drawText(rect, int(style.qtAlignment() | vertical), text);
}

void drawSymbols(QPainter& painter, const ChartPlotSymbol& symbol, const QList<QPointF>& points,
                 const QRectF& visible) {
  if (symbol.shape == ChartSymbolShape::None) return;
  const QPainterPath path = symbol.path();
  painter.setPen(symbol.lineStyle ? symbol.lineStyle->pen() : QPen(Qt::NoPen));
  painter.setBrush(!symbol.isStrokeOnly() && symbol.fill ? QBrush(symbol.fill->toQColor())
                                                         : QBrush(Qt::NoBrush));
  const double margin = std::max(symbol.size.width(), symbol.size.height());
  const QRectF reach = visible.adjusted(-margin, -margin, margin, margin);
  for (const QPointF& p : points) {
    if (!reach.contains(p)) continue;
    painter.translate(p);
    painter.drawPath(path);
    painter.translate(-p);
  }
}

}  // namespace

ChartRenderer::ChartRenderer() = default;
ChartRenderer::~ChartRenderer() = default;

void ChartRenderer::render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target,
                           QSizeF size) {
  if (size.isEmpty() || target.isEmpty() || !std::isfinite(size.width()) ||
      !std::isfinite(size.height())) {
    return;
  }
  QCPPainter painter(&device);
  if (!painter.isActive()) return;
  if (dynamic_cast<QPagedPaintDevice*>(&device)) painter.setMode(QCPPainter::pmVectorized);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(target.topLeft());
  painter.scale(target.width() / size.width(), target.height() / size.height());

  const Flip flip{size.height()};
  const ChartGraphLayout layout = graph.layout(size);
  const QRectF area = flip(layout.plotArea);
  const ChartPlotSpace& space = graph.defaultPlotSpace();
  const ChartScaleMap xMap = space.xScaleMap(layout.plotArea.width());
  const ChartScaleMap yMap = space.yScaleMap(layout.plotArea.height());
  // A plot-area point of the layer to the painter.
  auto toPainter = [&](QPointF p) { return flip(p + layout.plotArea.topLeft()); };

  if (graph.fill()) painter.fillRect(QRectF(QPointF(0, 0), size), graph.fill()->toQColor());
  const ChartPlotAreaFrame& frame = graph.plotAreaFrame();
  {
    QPainterPath path;
    path.addRoundedRect(flip(layout.plotAreaFrame), frame.cornerRadius(), frame.cornerRadius());
    if (frame.fill()) painter.fillPath(path, frame.fill()->toQColor());
    if (frame.borderLineStyle()) painter.strokePath(path, frame.borderLineStyle()->pen());
  }
  if (graph.plotArea().fill()) painter.fillRect(area, graph.plotArea().fill()->toQColor());

  const QSize whole(int(std::lround(size.width())), int(std::lround(size.height())));
  const QRect rect = area.toRect();
  if (rect.width() >= 1 && rect.height() >= 1) {
    if (!m_plot) {
      m_plot = std::make_unique<QCustomPlot>();
      m_plot->setBackground(Qt::NoBrush);
      m_plot->axisRect()->setAutoMargins(QCP::msNone);
      m_plot->axisRect()->setMinimumSize(0, 0);
      m_plot->axisRect()->setBackground(Qt::NoBrush);
      m_plot->plotLayout()->setMargins(QMargins());
      m_plot->setAntialiasedElements(QCP::aePlottables);
    }
    // QCustomPlot puts a vertical axis' lower end on the last pixel row of its rectangle, one
    // above where the layer's map puts it; one row lower its map and the layer's agree.
    m_plot->axisRect()->setMargins(QMargins(rect.left(), rect.top() + 1,
                                            whole.width() - rect.right() - 1,
                                            whole.height() - rect.bottom() - 2));
    setUpAxis(*m_plot->xAxis, graph.xAxis(), space.xRange());
    setUpAxis(*m_plot->yAxis, graph.yAxis(), space.yRange());
    m_plot->clearPlottables();
    for (const auto& plot : graph.allPlots()) {
      if (plot->isHidden() || !plot->dataLineStyle() || !(plot->dataLineStyle()->lineWidth > 0)) {
        continue;
      }
      QVector<double> xs, ys;
      for (const QPointF& p : plot->lineViewPoints(xMap, yMap)) {
        xs << xMap.invTransform(p.x());
        ys << yMap.invTransform(p.y());
      }
      auto* curve = new QCPCurve(m_plot->xAxis, m_plot->yAxis);
      curve->setPen(plot->dataLineStyle()->pen());
      curve->setBrush(Qt::NoBrush);
      curve->setScatterStyle(QCPScatterStyle::ssNone);
      curve->setData(xs, ys);
    }
    m_plot->toPainter(&painter, whole.width(), whole.height());
    m_plot->clearPlottables();
  }

  painter.save();
  painter.setClipRect(area);
  for (const auto& plot : graph.allPlots()) {
    if (plot->isHidden() || !plot->plotSymbol()) continue;
    QList<QPointF> points = plot->viewPoints(xMap, yMap);
    for (QPointF& p : points) p = toPainter(p);
    drawSymbols(painter, *plot->plotSymbol(), points, area);
  }
  painter.restore();

  for (const auto& annotation : graph.plotArea().annotations()) {
    const QRectF box =
        flip(annotation->frameInPlotArea(xMap, yMap).translated(layout.plotArea.topLeft()));
    if (const auto* text = std::get_if<ChartTextLayer>(&annotation->content())) {
      drawText(painter, box, text->text, text->textStyle);
    } else if (finite(box)) {
      const auto& layer = std::get<ChartBorderedLayer>(annotation->content());
      if (layer.fill) painter.fillRect(box, layer.fill->toQColor());
      if (layer.borderLineStyle) {
        painter.setPen(layer.borderLineStyle->pen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
      }
    }
  }

  const ChartAxis& xAxis = graph.xAxis();
  if (!xAxis.title().isEmpty()) {
    const QSizeF text = QFontMetricsF(xAxis.titleTextStyle().font())
                            .boundingRect(QRectF(), Qt::AlignHCenter, xAxis.title())
                            .size();
    const double centre = layout.plotArea.x() +
                          xMap.transform(xAxis.titleLocation().value_or(space.xRange().midPoint()));
    const double top = layout.plotArea.y() - xAxis.titleOffset();
    drawText(
        painter,
        flip(QRectF(centre - text.width() / 2, top - text.height(), text.width(), text.height())),
        xAxis.title(), xAxis.titleTextStyle());
  }
  const ChartAxis& yAxis = graph.yAxis();
  if (!yAxis.title().isEmpty()) {
    const QSizeF text = QFontMetricsF(yAxis.titleTextStyle().font())
                            .boundingRect(QRectF(), Qt::AlignHCenter, yAxis.title())
                            .size();
    const QPointF centre = flip(
        QPointF(layout.plotArea.x() - yAxis.titleOffset() - text.height() / 2,
                layout.plotArea.y() +
                    yMap.transform(yAxis.titleLocation().value_or(space.yRange().midPoint()))));
    if (std::isfinite(centre.x()) && std::isfinite(centre.y())) {
      painter.save();
      painter.translate(centre);
      painter.rotate(-90);
      drawText(painter, QRectF(-text.width() / 2, -text.height() / 2, text.width(), text.height()),
               yAxis.title(), yAxis.titleTextStyle());
      painter.restore();
    }
  }
  if (!layout.title.isEmpty()) {
    drawText(painter, flip(layout.title), graph.title(), graph.titleTextStyle());
  }

  const std::shared_ptr<ChartLegend>& legend = graph.legend();
  if (legend && layout.legendFrame) {
    const QRectF legendFrame = *layout.legendFrame;
    QPainterPath path;
    path.addRoundedRect(flip(legendFrame), legend->cornerRadius(), legend->cornerRadius());
    if (legend->fill()) painter.fillPath(path, legend->fill()->toQColor());
    if (legend->borderLineStyle()) painter.strokePath(path, legend->borderLineStyle()->pen());
    const ChartLegendLayout entries = legend->layout();
    for (qsizetype i = 0; i < entries.entries.size(); ++i) {
      const std::shared_ptr<ChartScatterPlot>& plot = legend->plots()[i];
      if (!plot) continue;
      painter.save();
      if (plot->isHidden()) painter.setOpacity(0.4);
      const QRectF swatch = flip(entries.swatches[i].translated(legendFrame.topLeft()));
      if (plot->dataLineStyle()) {
        painter.setPen(plot->dataLineStyle()->pen());
        painter.drawLine(QPointF(swatch.left(), swatch.center().y()),
                         QPointF(swatch.right(), swatch.center().y()));
      }
      if (plot->plotSymbol()) {
        drawSymbols(painter, *plot->plotSymbol(), {swatch.center()}, swatch);
      }
      const QRectF entry = flip(entries.entries[i].translated(legendFrame.topLeft()));
      const QRectF textRect(swatch.right() + legend->titleOffset(), entry.top(),
                            std::max(0.0, entry.right() - swatch.right() - legend->titleOffset()),
                            entry.height());
      drawText(painter, textRect, plot->title(), legend->textStyle(), Qt::AlignVCenter);
      painter.restore();
    }
  }
}
