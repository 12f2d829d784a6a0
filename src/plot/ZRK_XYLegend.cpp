/*
 * Sorts fourteen loose values into a legend's text style, its frame line style and its plain
 * fields, storing each as given.
 */
#include "plot/ZRK_XYLegend.h"

ZRK_XYLegend ZRK_XYLegend::initWithValues(const QString& fontName, const ChartColor& textColor,
                                          double textSize, int textAlignment, double frameWidth,
                                          double frameRadius, const ChartColor& frameColor,
                                          const ChartColor& fillColor, bool vertical, qint64 anchor,
                                          double xOffSet, double yOffSet, double swatchMult,
                                          double marginMult) {
  ZRK_XYLegend legend;
  legend.m_legendTextStyle = ChartTextStyle{};
  legend.m_legendTextStyle.fontName = fontName;
  legend.m_legendTextStyle.color = textColor;
  legend.m_legendTextStyle.fontSize = textSize;
  legend.m_legendTextStyle.textAlignment = textAlignment;
  legend.m_legendLineStyle = ChartLineStyle{};
  legend.m_legendLineStyle.lineWidth = frameWidth;
  legend.m_legendLineStyle.lineColor = frameColor;
  legend.m_cornerRadius = frameRadius;
  legend.m_legendFillColor = fillColor;
  legend.m_legendVertical = vertical;
  legend.m_legendAnchor = anchor;
  legend.m_ledengDisplacement = QPointF(xOffSet, yOffSet);
  // Both scales stay plain multiples here; swatchSide() and margin() multiply them by the font
  // size when asked, so a scale of 1.5 at font size 12 gives 18 points, and a later change of font
  // size carries through.
  legend.m_swatchScale = swatchMult;
  legend.m_marginScale = marginMult;
  return legend;
}
