#include "chart/ChartPlotAreaFrame.h"

void ChartPlotAreaFrame::setPadding(const ChartPadding& v) { assign(m_padding, v); }
void ChartPlotAreaFrame::setFill(const std::optional<ChartColor>& v) { assign(m_fill, v); }
void ChartPlotAreaFrame::setBorderLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_borderLineStyle, v);
}
void ChartPlotAreaFrame::setCornerRadius(double v) { assign(m_cornerRadius, v); }
