#include "chart/ChartAnnotation.h"

#include "chart/ChartPlotSpace.h"
#include "chart/ChartRectInside.h"

#include <cmath>

void ChartAnnotation::setAnchorPlotPoint(QPointF v) { assign(m_anchorPlotPoint, v); }

void ChartAnnotation::setContent(Content v) { assign(m_content, std::move(v)); }

void ChartAnnotation::setContentFrame(const QRectF& frame) {
  if (auto* box = std::get_if<ChartBorderedLayer>(&m_content)) {
    box->frame = frame;
    setNeedsDisplay();
  }
}

void ChartAnnotation::setContentAnchorPoint(QPointF v) { assign(m_contentAnchorPoint, v); }

void ChartAnnotation::setDisplacement(QPointF v) { assign(m_displacement, v); }

void ChartAnnotation::setKeepsInsidePlotArea(bool v) { assign(m_keepsInsidePlotArea, v); }

void ChartAnnotation::setInsideMargins(const QMarginsF& v) { assign(m_insideMargins, v); }

QSizeF ChartAnnotation::contentSize() const {
  if (const auto* text = std::get_if<ChartTextLayer>(&m_content)) return text->sizeThatFits();
  const QRectF& frame = std::get<ChartBorderedLayer>(m_content).frame;
  auto magnitude = [](double v) { return std::isfinite(v) ? std::abs(v) : 0.0; };
  return QSizeF(magnitude(frame.width()), magnitude(frame.height()));
}

QRectF ChartAnnotation::frameInPlotArea(const ChartPlotSpace& space) const {
  return frameInPlotArea(space.xScaleMap(), space.yScaleMap());
}

QRectF ChartAnnotation::frameInPlotArea(const ChartScaleMap& x, const ChartScaleMap& y) const {
  const QPointF at =
      QPointF(x.transform(m_anchorPlotPoint.x()), y.transform(m_anchorPlotPoint.y())) +
      m_displacement;
  const QSizeF size = contentSize();
  QRectF frame(at.x() - m_contentAnchorPoint.x() * size.width(),
               at.y() - m_contentAnchorPoint.y() * size.height(), size.width(), size.height());
  if (m_keepsInsidePlotArea) {
    // Content that leaves the area above or below its point is mirrored to the point's other
    // side where it fits there, rather than slid back over the point.
    // y upward: the bottom margin is at the low end.
    const QRectF inside(x.viewStart() + m_insideMargins.left(),
                        y.viewStart() + m_insideMargins.bottom(),
                        x.viewLength() - m_insideMargins.left() - m_insideMargins.right(),
                        y.viewLength() - m_insideMargins.top() - m_insideMargins.bottom());
    const double anchorY = y.transform(m_anchorPlotPoint.y());
    const double low = inside.top(), high = inside.bottom();
    if (frame.top() < low || frame.bottom() > high) {
      QRectF mirrored = frame;
      mirrored.moveTop(2 * anchorY - frame.bottom());
      if (mirrored.top() >= low && mirrored.bottom() <= high) frame = mirrored;
    }
    frame = movedInside(frame, inside);
  }
  return frame;
}

bool ChartAnnotation::isShown(const ChartScaleMap& x, const ChartScaleMap& y) const {
  if (!m_keepsInsidePlotArea) return true;
  // Kept inside, it would stand in the plot area as if it belonged to a point there. A rounding
  // error past an edge still counts as on it.
  auto within = [](const ChartScaleMap& map, double value) {
    const double at = map.transform(value) - map.viewStart();
    const double slack = 1e-9 * std::max(1.0, std::abs(map.viewLength()));
    return at >= -slack && at <= map.viewLength() + slack;
  };
  return within(x, m_anchorPlotPoint.x()) && within(y, m_anchorPlotPoint.y());
}
