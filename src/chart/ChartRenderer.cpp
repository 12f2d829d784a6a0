#include "chart/ChartRenderer.h"

#include "chart/ChartAnnotation.h"
#include "chart/ChartAnnotationPainter.h"
#include "chart/ChartAxisLabels.h"
#include "chart/ChartBandedLayer.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLineClip.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartSymbolStamps.h"

#include <qcustomplot.h>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Curves get at most this many vertices per device pixel along x, whatever the data.
constexpr double kCurveVerticesPerPixel = 2.0;
// and no more than keep them within this distance of the true curve.
constexpr double kCurveFlatnessPixels = 0.02;
// Qt's stroker slows down far faster than the vertex count grows on long self-crossing lines (the
// jagged line of a thinned long file), so lines are stroked in short runs. A run ends with a stub
// of the next run's first segment, so that its last vertex keeps its join; only the stub is
// stroked twice. (Separate segments would be faster still, but darken where a jagged line
// crosses itself.)
constexpr qsizetype kStrokeRun = 8;
// What stroking a run costs besides its length, in pixels of length (as measured here, the
// rasteriser's time follows the length of the outline, and a run costs some on its own).
constexpr double kRunCost = 50;

// Tick positions computed by the layer and mapped to pixels, handed to QCustomPlot as they are.
class LayerTicker : public QCPAxisTicker {
 public:
  QVector<double> major, minor;

  void generate(const QCPRange&, const QLocale&, QChar, int, QVector<double>& ticks,
                QVector<double>* subTicks, QVector<QString>* tickLabels) override {
    ticks = major;
    if (subTicks) *subTicks = minor;
    if (tickLabels) tickLabels->clear();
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

void setUpAxis(QCPAxis& axis, const ChartAxis& layer, const ChartTicks& ticks,
               const ChartScaleMap& map, double origin, double sign) {
  auto ticker = QSharedPointer<LayerTicker>::create();
  ticker->major = positions(ticks.major, map, origin, sign);
  ticker->minor = positions(ticks.minor, map, origin, sign);
  axis.setTicker(ticker);
  axis.setVisible(true);
  axis.setLabel(QString());
  axis.setBasePen(penOf(layer.axisLineStyle()));
  axis.setTicks(true);
  axis.setTickPen(penOf(layer.majorTickLineStyle()));
  axis.setSubTickPen(penOf(layer.minorTickLineStyle()));
  axis.setTickLength(layer.majorTickInside(), layer.majorTickOutside());
  axis.setSubTickLength(layer.minorTickInside(), layer.minorTickOutside());
  axis.setSubTicks(!ticker->minor.isEmpty());
  axis.setTickLabels(false);  // drawn here, from the layer's label layout
  axis.grid()->setVisible(layer.majorGridLineStyle().has_value());
  axis.grid()->setPen(penOf(layer.majorGridLineStyle()));
  axis.grid()->setZeroLinePen(Qt::NoPen);
  axis.grid()->setSubGridVisible(false);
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

// The data lines, drawn by QCustomPlot in its plottable layer (above the grid, below the axes)
// and clipped to its axis rectangle, as its own plottables are.
class ChartRenderer::DataLines : public QCPLayerable {
 public:
  struct Line {
    QPen pen;
    QList<QPolygonF> pieces;
  };
  QList<Line> lines;
  QRectF clip;

  DataLines(QCustomPlot* plot, ChartBandedLayer& bands)
      : QCPLayerable(plot, QStringLiteral("main")), m_bands(bands) {}

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
    applyAntialiasingHint(painter, mAntialiased, QCP::aePlottables);
  }
  // QCustomPlot's own clip is whole pixels (and shifted a row); the plot area's is exact.
  QRect clipRect() const override { return clip.toAlignedRect().adjusted(-2, -2, 2, 2); }
  void draw(QCPPainter* painter) override {
    // QCustomPlot moves smoothed drawing on pixel devices by half a pixel; the lines stand where
    // the map puts them, as the symbols do.
    if (painter->antialiasing() && !painter->modes().testFlag(QCPPainter::pmVectorized)) {
      painter->translate(-0.5, -0.5);
    }
    // On pixel devices most of the time is the rasteriser's, which parts of the runs share out.
    const QList<Run> runs = visibleRuns();
    const int parts =
        ChartBandedLayer::suits(*painter) && !runs.isEmpty()
            ? int(std::min<qsizetype>(m_bands.partsFor(runs.last().cost), runs.size()))
            : 1;
    if (parts > 1) {
      const QTransform toDevice = painter->deviceTransform();
      const QRect deviceClip = toDevice.mapRect(clip).toAlignedRect().adjusted(-1, -1, 1, 1);
      QList<QRect> rects;
      for (int part = 0; part < parts; ++part) {
        QRectF bounds;
        for (qsizetype i = first(part, parts, runs); i < first(part + 1, parts, runs); ++i) {
          bounds |= runs[i].bounds;
        }
        rects << (toDevice.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1) & deviceClip);
      }
      m_bands.paint(*painter, rects, [&](QPainter& layer, int part) {
        layer.setClipRect(clip, Qt::IntersectClip);
        stroke(layer, runs, first(part, parts, runs), first(part + 1, parts, runs));
      });
    } else {
      painter->setClipRect(clip, Qt::IntersectClip);
      stroke(*painter, runs, 0, runs.size());
    }
  }

 private:
  // A short stretch of one line, with the box its stroke may reach.
  struct Run {
    qsizetype line;
    // The run's points of the line, then a stub on the segment after them unless the piece ends.
    std::array<QPointF, kStrokeRun + 1> points;
    int count;
    QRectF bounds;
    double cost;  // of all runs up to and including this one
  };

  ChartBandedLayer& m_bands;

  // Parts of about the same cost, so that no thread keeps the others waiting.
  static qsizetype first(int part, int parts, const QList<Run>& runs) {
    if (part <= 0) return 0;
    if (part >= parts) return runs.size();
    const double cost = runs.last().cost * part / parts;
    return std::lower_bound(runs.begin(), runs.end(), cost,
                            [](const Run& run, double c) { return run.cost < c; }) -
           runs.begin();
  }
  // The runs in drawing order, but those wholly outside the clip, left out before the stroker
  // sees them.
  QList<Run> visibleRuns() const {
    QList<Run> runs;
    for (qsizetype l = 0; l < lines.size(); ++l) {
      const QPen& pen = lines[l].pen;
      // A miter reaches out up to its limit times the width from its vertex.
      const double reach = pen.widthF() * std::max(0.5, pen.miterLimit()) + 1;
      // Long enough to carry the direction of the segment, short enough to add little.
      const double stubLength = std::max(pen.widthF(), 1.0);
      for (const QPolygonF& piece : lines[l].pieces) {
        for (qsizetype i = 0; i + 1 < piece.size(); i += kStrokeRun - 1) {
          const QPointF* from = piece.constData() + i;
          const int count = int(std::min(kStrokeRun, piece.size() - i));
          Run run{l, {}, count, {}, 0};
          std::copy(from, from + count, run.points.begin());
          if (i + count < piece.size()) {
            const QLineF next(from[count - 1], from[count]);
            const double length = next.length();
            run.points[std::size_t(run.count++)] =
                length > stubLength ? next.pointAt(stubLength / length) : next.p2();
          }
          run.bounds = boundsOf(run).adjusted(-reach, -reach, reach, reach);
          if (!run.bounds.intersects(clip)) continue;
          run.cost = (runs.isEmpty() ? 0 : runs.last().cost) + kRunCost;
          for (int k = 1; k < count; ++k) {
            run.cost +=
                std::abs(from[k].x() - from[k - 1].x()) + std::abs(from[k].y() - from[k - 1].y());
          }
          runs << run;
        }
      }
    }
    return runs;
  }
  // Only reads the lines: parts stroke them at the same time.
  void stroke(QPainter& painter, const QList<Run>& runs, qsizetype from, qsizetype to) const {
    painter.setBrush(Qt::NoBrush);
    qsizetype line = -1;
    for (qsizetype i = from; i < to; ++i) {
      const Run& run = runs[i];
      if (run.line != line) {
        line = run.line;
        painter.setPen(lines[line].pen);
      }
      painter.drawPolyline(run.points.data(), run.count);
    }
  }
  static QRectF boundsOf(const Run& run) {
    const QPointF* p = run.points.data();
    double top = p[0].y(), bottom = top, left = p[0].x(), right = left;
    for (int k = 1; k < run.count; ++k) {
      top = std::min(top, p[k].y());
      bottom = std::max(bottom, p[k].y());
      left = std::min(left, p[k].x());
      right = std::max(right, p[k].x());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
  }
};

ChartRenderer::ChartRenderer()
    : m_stamps(std::make_unique<ChartSymbolStamps>()),
      m_bands(std::make_unique<ChartBandedLayer>()) {}
ChartRenderer::~ChartRenderer() = default;

void ChartRenderer::render(const ChartGraph& graph, QPaintDevice& device, const QRectF& target,
                           QSizeF size, bool annotations) {
  if (size.isEmpty() || target.isEmpty() || !std::isfinite(size.width()) ||
      !std::isfinite(size.height())) {
    return;
  }
  QCPPainter painter(&device);
  if (!painter.isActive()) return;
  const bool paged = dynamic_cast<QPagedPaintDevice*>(&device) != nullptr;
  if (paged) painter.setMode(QCPPainter::pmVectorized);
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
  const QSize whole(int(std::lround(size.width())), int(std::lround(size.height())));
  // QRect's right and bottom are its last pixel column and row: one wider and taller, the axis
  // rectangle's edges fall on the plot area's.
  const QRect rect(int(std::lround(area.left())), int(std::lround(area.top())),
                   int(std::lround(area.width())) + 1, int(std::lround(area.height())) + 1);
  if (rect.width() >= 2 && rect.height() >= 2) {
    if (!m_plot) {
      m_plot = std::make_unique<QCustomPlot>();
      m_plot->setBackground(Qt::NoBrush);
      m_plot->setAutoAddPlottableToLegend(false);
      m_plot->axisRect()->setAutoMargins(QCP::msNone);
      m_plot->axisRect()->setMinimumSize(0, 0);
      m_plot->axisRect()->setBackground(Qt::NoBrush);
      m_plot->plotLayout()->setMargins(QMargins());
      m_plot->setAntialiasedElements(QCP::aePlottables);
      m_lines = new DataLines(m_plot.get(), *m_bands);
    }
    m_plot->axisRect()->setMargins(QMargins(rect.left(), rect.top(),
                                            whole.width() - rect.right() - 1,
                                            whole.height() - rect.bottom() - 1));
    // Ranges over the axis rectangle's own pixels: QCustomPlot's map is then the identity.
    m_plot->xAxis->setRange(rect.left(), rect.left() + rect.width());
    m_plot->xAxis->setRangeReversed(false);
    m_plot->yAxis->setRange(rect.bottom() - rect.height(), rect.bottom());
    m_plot->yAxis->setRangeReversed(true);
    setUpAxis(*m_plot->xAxis, graph.xAxis(), xTicks, xMap, area.left(), 1);
    setUpAxis(*m_plot->yAxis, graph.yAxis(), yTicks, yMap, area.bottom(), -1);

    const double pen = [&] {
      double widest = 0;
      for (const auto& plot : graph.allPlots()) {
        if (plot->dataLineStyle()) widest = std::max(widest, plot->dataLineStyle()->lineWidth);
      }
      return std::min(widest, 1e3);
    }();
    const QRectF reach = area.adjusted(-pen - 2, -pen - 2, pen + 2, pen + 2);
    ChartCurve::Sampling sampling;
    sampling.verticesPerX = kCurveVerticesPerPixel * std::abs(scale.x());
    sampling.flatness = kCurveFlatnessPixels / std::max(std::abs(scale.x()), std::abs(scale.y()));
    sampling.visibleMinX = -pen - 2;
    sampling.visibleMaxX = layout.plotArea.width() + pen + 2;
    m_lines->lines.clear();
    m_lines->clip = area;
    for (const auto& plot : graph.allPlots()) {
      if (plot->isHidden() || !plot->dataLineStyle() || !(plot->dataLineStyle()->lineWidth > 0)) {
        continue;
      }
      QList<QPointF> points = plot->lineViewPoints(xMap, yMap, sampling);
      for (QPointF& p : points) p = toPainter(p);
      m_lines->lines << DataLines::Line{plot->dataLineStyle()->pen(),
                                        ChartLineClip::clip(points, reach)};
    }
    m_plot->toPainter(&painter, whole.width(), whole.height());
    m_lines->lines.clear();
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

  if (annotations) ChartAnnotationPainter::paint(painter, graph, layout.plotArea, size.height());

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
