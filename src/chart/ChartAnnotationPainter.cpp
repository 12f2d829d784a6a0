#include "chart/ChartAnnotationPainter.h"

#include "chart/ChartAnnotation.h"
#include "chart/ChartGraph.h"
#include "chart/ChartRectInside.h"

#include <QPainter>

#include <cmath>

namespace {

// What lies past an annotation's frame when it is drawn: half its border and a pixel of
// anti-aliasing on either side.
double reachPastFrame(const ChartAnnotation& annotation) {
  double reach = 2;
  if (const auto* box = std::get_if<ChartBorderedLayer>(&annotation.content())) {
    if (box->borderLineStyle) reach += std::ceil(box->borderLineStyle->lineWidth / 2);
  }
  return reach;
}

// Visits each annotation that is shown and drawable, with its frame in painter coordinates.
template <typename Visit>
void forEachFrame(const ChartGraph& graph, const QRectF& plotArea, double height, Visit visit) {
  const ChartPlotSpace& space = graph.defaultPlotSpace();
  const ChartScaleMap xMap = space.xScaleMap(plotArea.width());
  const ChartScaleMap yMap = space.yScaleMap(plotArea.height());
  for (const auto& annotation : graph.plotArea().annotations()) {
    if (!annotation->isShown(xMap, yMap)) continue;
    const QRectF inArea = annotation->frameInPlotArea(xMap, yMap).translated(plotArea.topLeft());
    // Text and boxes placed from data values may land anywhere; what is not finite is not drawn.
    const QRectF box(inArea.x(), height - inArea.y() - inArea.height(), inArea.width(),
                     inArea.height());
    if (isFinite(box)) visit(*annotation, box);
  }
}

}  // namespace

QList<QRectF> ChartAnnotationPainter::paintedRects(const ChartGraph& graph, const QRectF& plotArea,
                                                   double height) {
  QList<QRectF> out;
  forEachFrame(graph, plotArea, height, [&](const ChartAnnotation& annotation, const QRectF& box) {
    const double reach = reachPastFrame(annotation);
    out << box.adjusted(-reach, -reach, reach, reach);
  });
  return out;
}

void ChartAnnotationPainter::paint(QPainter& painter, const ChartGraph& graph,
                                   const QRectF& plotArea, double height) {
  forEachFrame(graph, plotArea, height, [&](const ChartAnnotation& annotation, const QRectF& box) {
    if (const auto* text = std::get_if<ChartTextLayer>(&annotation.content())) {
      if (text->backgroundFill) painter.fillRect(box, text->backgroundFill->toQColor());
      painter.setFont(text->textStyle.font());
      painter.setPen(text->textStyle.color.toQColor());
      painter.drawText(box, int(text->textStyle.qtAlignment() | Qt::AlignTop), text->text);
      return;
    }
    const auto& layer = std::get<ChartBorderedLayer>(annotation.content());
    if (layer.fill) painter.fillRect(box, layer.fill->toQColor());
    if (layer.borderLineStyle) {
      painter.setPen(layer.borderLineStyle->pen());
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
    }
  });
}
