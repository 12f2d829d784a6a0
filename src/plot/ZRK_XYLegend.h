#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartLineStyle.h"
#include "chart/ChartTextStyle.h"

#include <QPointF>
#include <QString>

// The appearance of a plot window's legend: entry texts, frame and fill, rows, anchor and the
// sizes of swatches and margins relative to the font size. It holds no series.
class ZRK_XYLegend {
 public:
  ZRK_XYLegend() = default;

  // The fourteen values in their order; the text and line styles are new, so their other
  // attributes keep the chart's defaults.
  static ZRK_XYLegend initWithValues(const QString& fontName, const ChartColor& textColor,
                                     double textSize, int textAlignment, double frameWidth,
                                     double frameRadius, const ChartColor& frameColor,
                                     const ChartColor& fillColor, bool vertical, qint64 anchor,
                                     double xOffSet, double yOffSet, double swatchMult,
                                     double marginMult);

  const ChartTextStyle& legendTextStyle() const { return m_legendTextStyle; }
  const ChartLineStyle& legendLineStyle() const { return m_legendLineStyle; }
  const ChartColor& legendFillColor() const { return m_legendFillColor; }
  double cornerRadius() const { return m_cornerRadius; }
  // On: one row per series; off: all entries in one row.
  bool legendVertical() const { return m_legendVertical; }
  // Anchor code 0...8 of the chart position where the legend sits.
  qint64 legendAnchor() const { return m_legendAnchor; }
  // Offset from the anchored position in points, x to the right and y upward.
  QPointF ledengDisplacement() const { return m_ledengDisplacement; }
  // Swatch side as a multiple of the font size.
  double swatchScale() const { return m_swatchScale; }
  // Row and column margins and the four paddings as a multiple of the font size.
  double marginScale() const { return m_marginScale; }

  void setLegendTextStyle(const ChartTextStyle& v) { m_legendTextStyle = v; }
  void setLegendLineStyle(const ChartLineStyle& v) { m_legendLineStyle = v; }
  void setLegendFillColor(const ChartColor& v) { m_legendFillColor = v; }
  void setCornerRadius(double v) { m_cornerRadius = v; }
  void setLegendVertical(bool v) { m_legendVertical = v; }
  void setLegendAnchor(qint64 v) { m_legendAnchor = v; }
  void setLedengDisplacement(QPointF v) { m_ledengDisplacement = v; }
  void setSwatchScale(double v) { m_swatchScale = v; }
  void setMarginScale(double v) { m_marginScale = v; }

  // Swatch side in points: swatchScale times the font size.
  double swatchSide() const { return m_swatchScale * m_legendTextStyle.fontSize; }
  // Margins and paddings in points: marginScale times the font size.
  double margin() const { return m_marginScale * m_legendTextStyle.fontSize; }

 private:
  ChartTextStyle m_legendTextStyle;
  ChartLineStyle m_legendLineStyle;
  ChartColor m_legendFillColor = ChartColor::whiteColor();
  double m_cornerRadius = 0;
  bool m_legendVertical = false;
  qint64 m_legendAnchor = 0;
  QPointF m_ledengDisplacement;
  double m_swatchScale = 0;
  double m_marginScale = 0;
};
