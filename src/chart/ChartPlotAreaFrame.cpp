#include "chart/ChartPlotAreaFrame.h"

void ChartPlotAreaFrame::setPadding(const ChartPadding& v) {
  m_padding = v;
  setNeedsDisplay();
}
void ChartPlotAreaFrame::setFill(const std::optional<ChartColor>& v) {
  m_fill = v;
  setNeedsDisplay();
}
void ChartPlotAreaFrame::setBorderLineStyle(const std::optional<ChartLineStyle>& v) {
  m_borderLineStyle = v;
  setNeedsDisplay();
}
void ChartPlotAreaFrame::setCornerRadius(double v) {
  m_cornerRadius = v;
  setNeedsDisplay();
}
