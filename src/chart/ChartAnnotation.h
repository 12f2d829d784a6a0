#pragma once

#include "chart/ChartBorderedLayer.h"
#include "chart/ChartElement.h"
#include "chart/ChartScaleMap.h"
#include "chart/ChartTextLayer.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <variant>

class ChartPlotSpace;

// Content anchored at data values in the plot space: the point of the content at
// `contentAnchorPoint` (fractions of its width and height from its bottom left) stands on the
// anchor's plot-area point moved by `displacement` (points, y upward).
class ChartAnnotation : public ChartElement {
 public:
  using Content = std::variant<ChartTextLayer, ChartBorderedLayer>;

  ChartAnnotation(QPointF anchorPlotPoint, Content content)
      : m_anchorPlotPoint(anchorPlotPoint), m_content(std::move(content)) {}

  // A change of an annotation leaves the chart beneath it as it is.
  void setNeedsDisplay() override { setNeedsOverlayDisplay(); }

  // The anchor in data values (x, y).
  QPointF anchorPlotPoint() const { return m_anchorPlotPoint; }
  void setAnchorPlotPoint(QPointF v);
  const Content& content() const { return m_content; }
  void setContent(Content v);
  // The frame of bordered content (nothing for text content).
  void setContentFrame(const QRectF& frame);
  QPointF contentAnchorPoint() const { return m_contentAnchorPoint; }
  void setContentAnchorPoint(QPointF v);
  QPointF displacement() const { return m_displacement; }
  void setDisplacement(QPointF v);
  // Set: content that would reach past the plot area above or below is mirrored to the anchor's
  // other side where it fits there, and what still reaches past is moved inward; while the anchor
  // itself lies outside the plot area (zoomed away from), the content is not shown at all.
  bool keepsInsidePlotArea() const { return m_keepsInsidePlotArea; }
  void setKeepsInsidePlotArea(bool v);
  // Kept inside the plot area, content leaves these points free inside its edges (the axis lines
  // along the left and bottom edge, say).
  const QMarginsF& insideMargins() const { return m_insideMargins; }
  void setInsideMargins(const QMarginsF& v);

  // The content's size in points.
  QSizeF contentSize() const;
  // Where the content stands in the plot area (y upward), through the plot space's maps.
  QRectF frameInPlotArea(const ChartPlotSpace& space) const;
  // The same through given maps (a plot area laid out at another size).
  QRectF frameInPlotArea(const ChartScaleMap& x, const ChartScaleMap& y) const;
  // Whether the content is drawn over a plot area with these maps.
  bool isShown(const ChartScaleMap& x, const ChartScaleMap& y) const;

 private:
  QPointF m_anchorPlotPoint;
  Content m_content;
  QPointF m_contentAnchorPoint{0.5, 0.5};
  QPointF m_displacement;
  bool m_keepsInsidePlotArea = false;
  QMarginsF m_insideMargins;
};
