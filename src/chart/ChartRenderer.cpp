#include "chart/ChartRenderer.h"

#include "chart/ChartAnnotation.h"
#include "chart/ChartAnnotationPainter.h"
#include "chart/ChartAxisLabels.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLineStroker.h"
#include "chart/ChartRectInside.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartSymbolStamps.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <optional>
#include <tuple>

namespace {

// Curves get at most this many vertices per device pixel along x, whatever the data.
constexpr double kCurveVerticesPerPixel = 2.0;
// and no more than keep them within this distance of the true curve.
constexpr double kCurveFlatnessPixels = 0.02;
// The work of a step, counted in device pixels along the data lines: a plot's set-up and each
// vertex cost about as much as this many pixels of line, and each symbol this many.
constexpr qsizetype kPlotWork = 16;
constexpr qsizetype kVertexWork = 1;
constexpr qsizetype kSymbolWork = 8;
// A budget no render reaches.
constexpr qsizetype kUnbounded = std::numeric_limits<qsizetype>::max();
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

// Qt's raster engine draws a thin line pixel by pixel and hands a line of more than about a
// hundred pixels to its thread pool, whose hand-over costs far more than the line: on pixel devices
// a grid line is drawn as pieces shorter than that, which cover the same pixels.
void drawGridLine(QPainter& painter, bool paged, const QLineF& line) {
  if (paged) return painter.drawLine(line);
  const QLine whole = line.toLine();
  constexpr int kPiece = 48;
  const int length = std::max(std::abs(whole.dx()), std::abs(whole.dy()));
  if (length == 0 || (whole.dx() != 0 && whole.dy() != 0)) return painter.drawLine(whole);
  const QPoint step(whole.dx() == 0 ? 0 : (whole.dx() > 0 ? 1 : -1),
                    whole.dy() == 0 ? 0 : (whole.dy() > 0 ? 1 : -1));
  for (int from = 0; from < length; from += kPiece) {
    const int to = std::min(from + kPiece, length);
    painter.drawLine(QLine(whole.p1() + step * from, whole.p1() + step * to));
  }
}

// Text and boxes placed from data values may land anywhere; what is not finite is not drawn.
void drawText(QPainter& painter, const QRectF& rect, const QString& text,
              const ChartTextStyle& style, Qt::Alignment vertical = Qt::AlignTop) {
  if (!isFinite(rect)) return;
  painter.setFont(style.font());
  painter.setPen(style.color.toQColor());
  painter.drawText(rect, int(style.qtAlignment() | vertical), text);
}

// Legend swatches of a colour this close to the legend's fill in every channel get a rim of this
// width (points), so that they show.
constexpr double kLeastSwatchContrast = 0.15;
constexpr double kSwatchRim = 0.75;

// Whether the swatch of `plot` (its line, or its symbol without one) would vanish on `fill`.
bool blendsIn(const ChartScatterPlot& plot, const std::optional<ChartColor>& fill) {
  if (!fill) return false;
  const std::optional<ChartColor> colour = plot.dataLineStyle() ? plot.dataLineStyle()->lineColor
                                           : plot.plotSymbol() && plot.plotSymbol()->lineStyle
                                               ? plot.plotSymbol()->lineStyle->lineColor
                                           : plot.plotSymbol() ? plot.plotSymbol()->fill
                                                               : std::nullopt;
  if (!colour) return false;
  return std::abs(colour->red() - fill->red()) < kLeastSwatchContrast &&
         std::abs(colour->green() - fill->green()) < kLeastSwatchContrast &&
         std::abs(colour->blue() - fill->blue()) < kLeastSwatchContrast;
}

// Painter state kept for one layer, given back however the layer ends.
class Saved {
 public:
  explicit Saved(QPainter& painter) : m_painter(painter) { m_painter.save(); }
  ~Saved() { m_painter.restore(); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  QPainter& m_painter;
};

// The length of the polyline through `points` (painter coordinates) on the device, whole pixels.
qsizetype lengthInPixels(const QList<QPointF>& points, QPointF scale) {
  double length = 0;
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPointF d = points[i] - points[i - 1];
    length += std::hypot(d.x() * scale.x(), d.y() * scale.y());
  }
  // Lines far off the chart are cut before they are stroked.
  return std::isfinite(length) ? qsizetype(std::min(length, 1e9)) : 0;
}

// An empty chart rather than half of one, or the end of the application.
void clear(QPainter& painter, const ChartGraph& graph, const QRectF& target) {
  painter.resetTransform();
  painter.setClipping(false);
  painter.setOpacity(1);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(target, graph.fill() ? graph.fill()->toQColor() : QColor(Qt::transparent));
}

}  // namespace

struct ChartRenderer::Geometry {
  QRectF target;
  QSizeF size;
  QPointF scale;  // device pixels per point
  bool paged;
  Flip flip;
  ChartGraphLayout layout;
  QRectF area;  // the plot area in painter coordinates
  // The plot area's edges rounded to whole pixels, one pixel past its right and bottom edge: the
  // axis lines run along its left and bottom edges.
  QRect axisRect;
  ChartScaleMap xMap, yMap;
  ChartTicks xTicks, yTicks;
};

struct ChartRenderer::Frame : Geometry {
  const ChartGraph& graph;
  QPainter& painter;

  // A plot-area point of the layer to the painter.
  QPointF toPainter(QPointF p) const { return flip(p + layout.plotArea.topLeft()); }
  // Grid, ticks and data lines need an axis rectangle of some pixels.
  bool hasAxes() const { return axisRect.width() >= 2 && axisRect.height() >= 2; }
  QVector<double> xPositions(const QList<double>& values) const {
    return positions(values, xMap, area.left(), 1);
  }
  QVector<double> yPositions(const QList<double>& values) const {
    return positions(values, yMap, area.bottom(), -1);
  }
};

ChartRenderer::ChartRenderer() : m_stamps(std::make_unique<ChartSymbolStamps>()) {}
ChartRenderer::~ChartRenderer() = default;

std::shared_ptr<const ChartRenderer::Geometry> ChartRenderer::geometry(const ChartGraph& graph,
                                                                       QPaintDevice& device,
                                                                       const QRectF& target,
                                                                       QSizeF size) {
  if (size.isEmpty() || target.isEmpty() || !std::isfinite(size.width()) ||
      !std::isfinite(size.height())) {
    return nullptr;
  }
  const QPointF scale(target.width() / size.width(), target.height() / size.height());
  const Flip flip{size.height()};
  const ChartGraphLayout layout = graph.layout(size);
  const QRectF area = flip(layout.plotArea);
  const ChartPlotSpace& space = graph.defaultPlotSpace();
  return std::make_shared<const Geometry>(Geometry{
      target,
      size,
      scale,
      dynamic_cast<QPagedPaintDevice*>(&device) != nullptr,
      flip,
      layout,
      area,
      QRect(int(std::lround(area.left())), int(std::lround(area.top())),
            int(std::lround(area.width())) + 1, int(std::lround(area.height())) + 1),
      space.xScaleMap(layout.plotArea.width()),
      space.yScaleMap(layout.plotArea.height()),
      graph.xAxis().ticks(space.xRange(),
                          ChartTicks::maxMajorFor(layout.plotArea.width() * std::abs(scale.x()))),
      graph.yAxis().ticks(space.yRange(),
                          ChartTicks::maxMajorFor(layout.plotArea.height() * std::abs(scale.y()))),
  });
}

template <typename Draw>
bool ChartRenderer::paint(const ChartGraph& graph, QPainter& painter, const Geometry& geometry,
                          Draw draw) {
  if (!painter.isActive()) return false;
  const Saved saved(painter);
  try {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(geometry.target.topLeft());
    painter.scale(geometry.scale.x(), geometry.scale.y());
    draw(Frame{geometry, graph, painter});
    return true;
  } catch (const std::bad_alloc&) {
    clear(painter, graph, geometry.target);
    return false;
  }
}

void ChartRenderer::render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target,
                           QSizeF size, bool annotations) {
  std::shared_ptr<const Geometry> g;
  try {
    g = geometry(graph, device, target, size);
  } catch (const std::bad_alloc&) {
    QPainter painter(&device);
    if (painter.isActive()) clear(painter, graph, target);
    return;
  }
  if (!g) return;
  Progress progress;
  progress.annotations = annotations;
  renderStep(graph, device, *g, progress, kUnbounded);
}

void ChartRenderer::renderStep(const ChartGraph& graph, QPaintDevice& device,
                               const Geometry& geometry, Progress& progress, qsizetype budget) {
  QPainter painter(&device);
  renderStep(graph, painter, geometry, progress, budget);
}

void ChartRenderer::renderStep(const ChartGraph& graph, QPainter& painter, const Geometry& geometry,
                               Progress& progress, qsizetype budget) {
  using Stage = Progress::Stage;
  const bool drawn = paint(graph, painter, geometry, [&](const Frame& f) {
    const qsizetype plots = graph.allPlots().size();
    qsizetype left = std::max<qsizetype>(budget, 1);
    while (progress.stage != Stage::Done && left > 0) {
      switch (progress.stage) {
        case Stage::Under:
          drawBackground(f);
          drawGrid(f);
          progress.stage = Stage::Lines;
          progress.plot = 0;
          break;
        case Stage::Lines:
          std::tie(progress.plot, left) = drawDataLines(f, progress.plot, left);
          if (progress.plot >= plots) progress.stage = Stage::Between;
          break;
        case Stage::Between:
          drawAxes(f);
          drawTickLabels(f);
          progress.stage = Stage::Symbols;
          progress.plot = 0;
          break;
        case Stage::Symbols:
          std::tie(progress.plot, left) = drawSymbols(f, progress.plot, left);
          if (progress.plot >= plots) progress.stage = Stage::Over;
          break;
        case Stage::Over:
          if (progress.annotations) drawAnnotations(f);
          drawTitles(f);
          drawLegend(f);
          progress.stage = Stage::Done;
          break;
        case Stage::Done:
          break;
      }
    }
  });
  // A step that could not be drawn leaves the chart as it is, which is empty after a failure.
  if (!drawn) progress.stage = Stage::Done;
}

void ChartRenderer::drawBackground(const Frame& f) {
  QPainter& painter = f.painter;
  if (f.graph.fill()) painter.fillRect(QRectF(QPointF(0, 0), f.size), f.graph.fill()->toQColor());
  const ChartPlotAreaFrame& frame = f.graph.plotAreaFrame();
  QPainterPath path;
  path.addRoundedRect(f.flip(f.layout.plotAreaFrame), frame.cornerRadius(), frame.cornerRadius());
  if (frame.fill()) painter.fillPath(path, frame.fill()->toQColor());
  if (frame.borderLineStyle()) painter.strokePath(path, frame.borderLineStyle()->pen());
  if (f.graph.plotArea().fill()) {
    painter.fillRect(f.area, f.graph.plotArea().fill()->toQColor());
  }
}

void ChartRenderer::drawGrid(const Frame& f) {
  if (!f.hasAxes()) return;
  const Saved saved(f.painter);
  f.painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect& rect = f.axisRect;
  if (const auto& grid = f.graph.xAxis().majorGridLineStyle()) {
    f.painter.setPen(grid->pen());
    for (double x : f.xPositions(f.xTicks.major)) {
      drawGridLine(f.painter, f.paged, QLineF(x, rect.bottom(), x, rect.top()));
    }
  }
  if (const auto& grid = f.graph.yAxis().majorGridLineStyle()) {
    f.painter.setPen(grid->pen());
    for (double y : f.yPositions(f.yTicks.major)) {
      drawGridLine(f.painter, f.paged, QLineF(rect.left(), y, rect.right(), y));
    }
  }
}

std::pair<qsizetype, qsizetype> ChartRenderer::drawDataLines(const Frame& f, qsizetype first,
                                                             qsizetype budget) {
  const QList<std::shared_ptr<ChartScatterPlot>>& plots = f.graph.allPlots();
  if (!f.hasAxes()) return {plots.size(), budget};
  ChartCurve::Sampling sampling;
  sampling.verticesPerX = kCurveVerticesPerPixel * std::abs(f.scale.x());
  sampling.flatness = kCurveFlatnessPixels / std::max(std::abs(f.scale.x()), std::abs(f.scale.y()));
  ChartLineStroker stroker(f.painter, f.area);
  qsizetype i = first;
  for (; i < plots.size() && budget > 0; ++i) {
    const auto& plot = plots[i];
    const auto& style = plot->dataLineStyle();
    if (plot->isHidden() || !style || !(style->lineWidth > 0)) continue;
    const double reach = std::min(style->lineWidth, 1e3) + 2;
    sampling.visibleMinX = -reach;
    sampling.visibleMaxX = f.layout.plotArea.width() + reach;
    QList<QPointF> points = plot->lineViewPoints(f.xMap, f.yMap, sampling);
    for (QPointF& p : points) p = f.toPainter(p);
    stroker.stroke(points, style->pen());
    budget -= kPlotWork + kVertexWork * points.size() + lengthInPixels(points, f.scale);
  }
  return {i, budget};
}

void ChartRenderer::drawAxes(const Frame& f) {
  if (!f.hasAxes()) return;
  QPainter& painter = f.painter;
  const Saved saved(painter);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Axis lines from the corner, ticks across them (inside up and right, outside down and left).
  const QPointF corner(f.axisRect.left(), f.axisRect.bottom());
  for (const bool x : {true, false}) {
    const ChartAxis& axis = x ? f.graph.xAxis() : f.graph.yAxis();
    const ChartTicks& ticks = x ? f.xTicks : f.yTicks;
    // Along the axis from the corner, and across it into the plot area.
    const QPointF along = x ? QPointF(1, 0) : QPointF(0, -1);
    const QPointF across = x ? QPointF(0, -1) : QPointF(1, 0);
    painter.setPen(penOf(axis.axisLineStyle()));
    const double length = x ? f.axisRect.width() : f.axisRect.height();
    drawCrisp(painter, f.paged, QLineF(corner, corner + along * length));
    for (const auto& [values, style, in, out] :
         {std::tuple(&ticks.major, &axis.majorTickLineStyle(), axis.majorTickInside(),
                     axis.majorTickOutside()),
          std::tuple(&ticks.minor, &axis.minorTickLineStyle(), axis.minorTickInside(),
                     axis.minorTickOutside())}) {
      painter.setPen(penOf(*style));
      for (double p : x ? f.xPositions(*values) : f.yPositions(*values)) {
        const QPointF on = x ? QPointF(p, corner.y()) : QPointF(corner.x(), p);
        drawCrisp(painter, f.paged, QLineF(on - across * out, on + across * in));
      }
    }
  }
}

void ChartRenderer::drawTickLabels(const Frame& f) {
  for (const auto& [axis, ticks, map] : {std::tuple(&f.graph.xAxis(), &f.xTicks, &f.xMap),
                                         std::tuple(&f.graph.yAxis(), &f.yTicks, &f.yMap)}) {
    for (const ChartAxisLabel& label : ChartAxisLabels::layout(*axis, *ticks, *map, f.layout)) {
      drawText(f.painter, f.flip(label.rect), label.text, axis->labelTextStyle(), Qt::AlignVCenter);
    }
  }
}

// On pixel devices stamped from one image per look, on paged devices drawn as paths.
std::pair<qsizetype, qsizetype> ChartRenderer::drawSymbols(const Frame& f, qsizetype first,
                                                           qsizetype budget) {
  QPainter& painter = f.painter;
  const Saved saved(painter);
  painter.setClipRect(f.area);
  const QTransform toDevice = painter.transform();
  if (!f.paged) painter.resetTransform();
  const QRectF deviceArea = toDevice.mapRect(f.area);
  const QList<std::shared_ptr<ChartScatterPlot>>& plots = f.graph.allPlots();
  qsizetype i = first;
  for (; i < plots.size() && budget > 0; ++i) {
    const auto& plot = plots[i];
    if (plot->isHidden() || !plot->plotSymbol()) continue;
    const ChartPlotSymbol& symbol = *plot->plotSymbol();
    if (symbol.shape == ChartSymbolShape::None) continue;
    if (f.paged || !ChartSymbolStamps::suits(symbol, f.scale)) {
      painter.setTransform(toDevice);
      const QPainterPath path = symbol.path();
      symbol.setUpPainter(painter);
      const double margin = std::max(symbol.size.width(), symbol.size.height());
      const QRectF visible = f.area.adjusted(-margin, -margin, margin, margin);
      const QList<QPointF> points = plot->viewPoints(f.xMap, f.yMap);
      budget -= kPlotWork + kSymbolWork * points.size();
      for (const QPointF& v : points) {
        const QPointF p = f.toPainter(v);
        if (!visible.contains(p)) continue;
        painter.translate(p);
        painter.drawPath(path);
        painter.translate(-p);
      }
      if (!f.paged) painter.resetTransform();
      continue;
    }
    const double margin = std::max(symbol.size.width(), symbol.size.height()) *
                          std::max(std::abs(f.scale.x()), std::abs(f.scale.y()));
    const QRectF visible = deviceArea.adjusted(-margin, -margin, margin, margin);
    ChartSymbolStamps::Look& look = m_stamps->look(symbol, f.scale);
    const QList<QPointF> points = plot->viewPoints(f.xMap, f.yMap);
    budget -= kPlotWork + kSymbolWork * points.size();
    for (const QPointF& v : points) {
      const QPointF p = toDevice.map(f.toPainter(v));
      if (!visible.contains(p)) continue;
      const ChartSymbolStamps::Stamp& stamp = look.stamp(p);
      painter.drawImage(ChartSymbolStamps::where(stamp, p), stamp.image);
    }
  }
  return {i, budget};
}

void ChartRenderer::drawAnnotations(const Frame& f) {
  ChartAnnotationPainter::paint(f.painter, f.graph, f.layout.plotArea, f.size.height());
}

void ChartRenderer::drawTitles(const Frame& f) {
  QPainter& painter = f.painter;
  const ChartPlotSpace& space = f.graph.defaultPlotSpace();
  const QRectF& plotArea = f.layout.plotArea;
  const ChartAxis& xAxis = f.graph.xAxis();
  if (!xAxis.title().isEmpty()) {
    const QSizeF text = QFontMetricsF(xAxis.titleTextStyle().font())
                            .boundingRect(QRectF(), Qt::AlignHCenter, xAxis.title())
                            .size();
    const double centre =
        plotArea.x() + f.xMap.transform(xAxis.titleLocation().value_or(
                           std::midpoint(space.xRange().location(), space.xRange().end())));
    const double top = plotArea.y() - xAxis.titleOffset();
    drawText(
        painter,
        f.flip(QRectF(centre - text.width() / 2, top - text.height(), text.width(), text.height())),
        xAxis.title(), xAxis.titleTextStyle());
  }
  const ChartAxis& yAxis = f.graph.yAxis();
  if (!yAxis.title().isEmpty()) {
    const QSizeF text = QFontMetricsF(yAxis.titleTextStyle().font())
                            .boundingRect(QRectF(), Qt::AlignHCenter, yAxis.title())
                            .size();
    const QPointF centre =
        f.flip(QPointF(plotArea.x() - f.layout.yTitleOffset - text.height() / 2,
                       plotArea.y() + f.yMap.transform(yAxis.titleLocation().value_or(std::midpoint(
                                          space.yRange().location(), space.yRange().end())))));
    if (std::isfinite(centre.x()) && std::isfinite(centre.y())) {
      const Saved saved(painter);
      painter.translate(centre);
      painter.rotate(-90);
      drawText(painter, QRectF(-text.width() / 2, -text.height() / 2, text.width(), text.height()),
               yAxis.title(), yAxis.titleTextStyle());
    }
  }
  if (!f.layout.title.isEmpty()) {
    drawText(painter, f.flip(f.layout.title), f.graph.title(), f.graph.titleTextStyle());
  }
}

void ChartRenderer::drawLegend(const Frame& f) {
  const std::shared_ptr<ChartLegend>& legend = f.graph.legend();
  if (!legend || !f.layout.legendFrame) return;
  QPainter& painter = f.painter;
  const QRectF legendFrame = *f.layout.legendFrame;
  QPainterPath path;
  path.addRoundedRect(f.flip(legendFrame), legend->cornerRadius(), legend->cornerRadius());
  if (legend->fill()) painter.fillPath(path, legend->fill()->toQColor());
  if (legend->borderLineStyle()) painter.strokePath(path, legend->borderLineStyle()->pen());
  const ChartLegendLayout& entries = f.layout.legend;
  const QRectF page(QPointF(0, 0), f.size);
  for (qsizetype i = 0; i < entries.entries.size(); ++i) {
    const std::shared_ptr<ChartScatterPlot>& plot = legend->plots()[i];
    const QRectF entry = f.flip(entries.entries[i].translated(legendFrame.topLeft()));
    // Entries left out or outside the chart are not drawn.
    if (!plot || entries.entries[i].isNull() || !entry.intersects(page)) continue;
    const Saved saved(painter);
    if (plot->isHidden()) painter.setOpacity(0.4);
    const QRectF swatch = f.flip(entries.swatches[i].translated(legendFrame.topLeft()));
    if (blendsIn(*plot, legend->fill())) {
      // Drawn under the swatch, a thin dark rim shows it on a fill of its own colour.
      QPen rim(ChartColor::darkGrayColor().toQColor(), kSwatchRim, Qt::SolidLine, Qt::FlatCap,
               Qt::MiterJoin);
      if (plot->dataLineStyle()) {
        rim.setWidthF(plot->dataLineStyle()->lineWidth + 2 * kSwatchRim);
        painter.setPen(rim);
        painter.drawLine(QPointF(swatch.left() - kSwatchRim, swatch.center().y()),
                         QPointF(swatch.right() + kSwatchRim, swatch.center().y()));
      }
      if (plot->plotSymbol() && plot->plotSymbol()->shape != ChartSymbolShape::None) {
        rim.setWidthF(
            (plot->plotSymbol()->lineStyle ? plot->plotSymbol()->lineStyle->lineWidth : 0) +
            2 * kSwatchRim);
        painter.setPen(rim);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(plot->plotSymbol()->path().translated(swatch.center()));
      }
    }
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
  }
}
