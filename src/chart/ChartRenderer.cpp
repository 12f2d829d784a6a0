#include "chart/ChartRenderer.h"

#include "chart/ChartAnnotation.h"
#include "chart/ChartAxisLabels.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLineStroker.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartSymbolStamps.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// Curves get at most this many vertices per device pixel along x, whatever the data.
constexpr double kCurveVerticesPerPixel = 2.0;
// and no more than keep them within this distance of the true curve.
constexpr double kCurveFlatnessPixels = 0.02;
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

bool finite(const QRectF& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}

// Ticks of the layer as painter positions along the axis: `origin` plus the map's position, or
// minus it for y, whose positions grow upward.
QVector<double> positions(const QList<double>& values, const ChartScaleMap& map, double origin,
                          double sign) {
  QVector<double> out;
  out.reserve(values.size());
  for (double v : values) {
    const double p = origin + sign * map.transform(v);
    if (std::isfinite(p)) out << p;
  }
  return out;
}

// Grid, axis lines and ticks are drawn without smoothing on pixel devices, whole pixels wide;
// on paged devices they stand where they are.
void drawCrisp(QPainter& painter, bool paged, const QLineF& line) {
  if (paged) {
    painter.drawLine(line);
  } else {
    painter.drawLine(line.toLine());
  }
}

// Text and boxes placed from data values may land anywhere; what is not finite is not drawn.
void drawText(QPainter& painter, const QRectF& rect, const QString& text,
              const ChartTextStyle& style, Qt::Alignment vertical = Qt::AlignTop) {
  if (!finite(rect)) return;
  painter.setFont(style.font());
  painter.setPen(style.color.toQColor());
  painter.drawText(rect, int(style.qtAlignment() | vertical), text);
}

}  // namespace

ChartRenderer::ChartRenderer() : m_stamps(std::make_unique<ChartSymbolStamps>()) {}
ChartRenderer::~ChartRenderer() = default;

void ChartRenderer::render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target,
                           QSizeF size) {
  if (size.isEmpty() || target.isEmpty() || !std::isfinite(size.width()) ||
      !std::isfinite(size.height())) {
    return;
  }
  QPainter painter(&device);
  if (!painter.isActive()) return;
  const bool paged = dynamic_cast<QPagedPaintDevice*>(&device) != nullptr;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(target.topLeft());
  const QPointF scale(target.width() / size.width(), target.height() / size.height());
  painter.scale(scale.x(), scale.y());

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

  // No more majors than the axis has pixels: closer ones could not be told apart.
  auto pixels = [](double length) { return int(std::clamp(length, 1.0, 1e6)); };
  const ChartTicks xTicks =
      graph.xAxis().ticks(space.xRange(), pixels(layout.plotArea.width() * std::abs(scale.x())));
  const ChartTicks yTicks =
      graph.yAxis().ticks(space.yRange(), pixels(layout.plotArea.height() * std::abs(scale.y())));
  // The axis lines run along the plot area's edges rounded to whole pixels, one pixel past its
  // right and top edge.
  const QRect rect(int(std::lround(area.left())), int(std::lround(area.top())),
                   int(std::lround(area.width())) + 1, int(std::lround(area.height())) + 1);
  if (rect.width() >= 2 && rect.height() >= 2) {
    const QVector<double> xMajor = positions(xTicks.major, xMap, area.left(), 1);
    const QVector<double> yMajor = positions(yTicks.major, yMap, area.bottom(), -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (const auto& grid = graph.xAxis().majorGridLineStyle()) {
      painter.setPen(grid->pen());
      for (double x : xMajor) drawCrisp(painter, paged, QLineF(x, rect.bottom(), x, rect.top()));
    }
    if (const auto& grid = graph.yAxis().majorGridLineStyle()) {
      painter.setPen(grid->pen());
      for (double y : yMajor) drawCrisp(painter, paged, QLineF(rect.left(), y, rect.right(), y));
    }
    painter.restore();

    ChartCurve::Sampling sampling;
    sampling.verticesPerX = kCurveVerticesPerPixel * std::abs(scale.x());
    sampling.flatness = kCurveFlatnessPixels / std::max(std::abs(scale.x()), std::abs(scale.y()));
    {
      ChartLineStroker stroker(painter, area);
      for (const auto& plot : graph.allPlots()) {
        const auto& style = plot->dataLineStyle();
        if (plot->isHidden() || !style || !(style->lineWidth > 0)) continue;
        const double reach = std::min(style->lineWidth, 1e3) + 2;
        sampling.visibleMinX = -reach;
        sampling.visibleMaxX = layout.plotArea.width() + reach;
        QList<QPointF> points = plot->lineViewPoints(xMap, yMap, sampling);
        for (QPointF& p : points) p = toPainter(p);
        stroker.stroke(points, style->pen());
      }
    }

    // Axis lines from the corner, ticks across them (inside up and right, outside down and left).
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF corner(rect.left(), rect.bottom());
    const ChartAxis& xAxis = graph.xAxis();
    painter.setPen(penOf(xAxis.axisLineStyle()));
    drawCrisp(painter, paged, QLineF(corner, corner + QPointF(rect.width(), 0)));
    for (const auto& [values, style, in, out] :
         {std::tuple(&xTicks.major, &xAxis.majorTickLineStyle(), xAxis.majorTickInside(),
                     xAxis.majorTickOutside()),
          std::tuple(&xTicks.minor, &xAxis.minorTickLineStyle(), xAxis.minorTickInside(),
                     xAxis.minorTickOutside())}) {
      painter.setPen(penOf(*style));
      for (double x : positions(*values, xMap, area.left(), 1)) {
        drawCrisp(painter, paged, QLineF(x, corner.y() + out, x, corner.y() - in));
      }
    }
    const ChartAxis& yAxis = graph.yAxis();
    painter.setPen(penOf(yAxis.axisLineStyle()));
    drawCrisp(painter, paged, QLineF(corner, corner - QPointF(0, rect.height())));
    for (const auto& [values, style, in, out] :
         {std::tuple(&yTicks.major, &yAxis.majorTickLineStyle(), yAxis.majorTickInside(),
                     yAxis.majorTickOutside()),
          std::tuple(&yTicks.minor, &yAxis.minorTickLineStyle(), yAxis.minorTickInside(),
                     yAxis.minorTickOutside())}) {
      painter.setPen(penOf(*style));
      for (double y : positions(*values, yMap, area.bottom(), -1)) {
        drawCrisp(painter, paged, QLineF(corner.x() - out, y, corner.x() + in, y));
      }
    }
    painter.restore();
  }

  for (const auto& [axis, ticks, map] :
       {std::tuple(&graph.xAxis(), &xTicks, &xMap), std::tuple(&graph.yAxis(), &yTicks, &yMap)}) {
    for (const ChartAxisLabel& label : ChartAxisLabels::layout(*axis, *ticks, *map, layout)) {
      drawText(painter, flip(label.rect), label.text, axis->labelTextStyle(), Qt::AlignVCenter);
    }
  }

  // Symbols: on pixel devices stamped from one image per look, on paged devices drawn as paths.
  painter.save();
  painter.setClipRect(area);
  const QTransform toDevice = painter.transform();
  if (!paged) painter.resetTransform();
  const QRectF deviceArea = toDevice.mapRect(area);
  for (const auto& plot : graph.allPlots()) {
    if (plot->isHidden() || !plot->plotSymbol()) continue;
    const ChartPlotSymbol& symbol = *plot->plotSymbol();
    if (symbol.shape == ChartSymbolShape::None) continue;
    if (paged || !ChartSymbolStamps::suits(symbol, scale)) {
      painter.setTransform(toDevice);
      const QPainterPath path = symbol.path();
      symbol.setUpPainter(painter);
      const double margin = std::max(symbol.size.width(), symbol.size.height());
      const QRectF visible = area.adjusted(-margin, -margin, margin, margin);
      for (const QPointF& v : plot->viewPoints(xMap, yMap)) {
        const QPointF p = toPainter(v);
        if (!visible.contains(p)) continue;
        painter.translate(p);
        painter.drawPath(path);
        painter.translate(-p);
      }
      if (!paged) painter.resetTransform();
      continue;
    }
    const double margin = std::max(symbol.size.width(), symbol.size.height()) *
                          std::max(std::abs(scale.x()), std::abs(scale.y()));
    const QRectF visible = deviceArea.adjusted(-margin, -margin, margin, margin);
    for (const QPointF& v : plot->viewPoints(xMap, yMap)) {
      const QPointF p = toDevice.map(toPainter(v));
      if (!visible.contains(p)) continue;
      const ChartSymbolStamps::Stamp& stamp = m_stamps->stamp(symbol, scale, p);
      painter.drawImage(ChartSymbolStamps::where(stamp, p), stamp.image);
    }
  }
  m_stamps->endFrame();
  painter.restore();

  for (const auto& annotation : graph.plotArea().annotations()) {
    const QRectF box =
        flip(annotation->frameInPlotArea(xMap, yMap).translated(layout.plotArea.topLeft()));
    if (!finite(box)) continue;
    if (const auto* text = std::get_if<ChartTextLayer>(&annotation->content())) {
      if (text->backgroundFill) painter.fillRect(box, text->backgroundFill->toQColor());
      drawText(painter, box, text->text, text->textStyle);
    } else {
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
    const double centre =
        layout.plotArea.x() + xMap.transform(xAxis.titleLocation().value_or(
                                  std::midpoint(space.xRange().location(), space.xRange().end())));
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
                layout.plotArea.y() + yMap.transform(yAxis.titleLocation().value_or(std::midpoint(
                                          space.yRange().location(), space.yRange().end())))));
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
    const QRectF page(QPointF(0, 0), size);
    for (qsizetype i = 0; i < entries.entries.size(); ++i) {
      const std::shared_ptr<ChartScatterPlot>& plot = legend->plots()[i];
      const QRectF entry = flip(entries.entries[i].translated(legendFrame.topLeft()));
      // A legend of thousands of series reaches far past the chart; only what shows is drawn.
      if (!plot || !entry.intersects(page)) continue;
      painter.save();
      if (plot->isHidden()) painter.setOpacity(0.4);
      const QRectF swatch = flip(entries.swatches[i].translated(legendFrame.topLeft()));
      if (plot->dataLineStyle()) {
        painter.setPen(plot->dataLineStyle()->pen());
        painter.drawLine(QPointF(swatch.left(), swatch.center().y()),
                         QPointF(swatch.right(), swatch.center().y()));
      }
      if (plot->plotSymbol() && plot->plotSymbol()->shape != ChartSymbolShape::None) {
        plot->plotSymbol()->setUpPainter(painter);
        painter.drawPath(plot->plotSymbol()->path().translated(swatch.center()));
      }
      const QRectF textRect(swatch.right() + legend->titleOffset(), entry.top(),
                            std::max(0.0, entry.right() - swatch.right() - legend->titleOffset()),
                            entry.height());
      drawText(painter, textRect, plot->title(), legend->textStyle(), Qt::AlignVCenter);
      painter.restore();
    }
  }
}
