#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartElement.h"
#include "chart/ChartLineStyle.h"
#include "chart/ChartPadding.h"
#include "chart/ChartPlotArea.h"

#include <optional>

// The frame around the plot area: paddings between it and the plot area, a fill, an optional
// border and rounded corners.
class ChartPlotAreaFrame : public ChartElement {
 public:
  ChartPlotAreaFrame() { m_plotArea.setOwner(this); }

  const ChartPadding& padding() const { return m_padding; }
  void setPadding(const ChartPadding& v);
  const std::optional<ChartColor>& fill() const { return m_fill; }
  void setFill(const std::optional<ChartColor>& v);
  const std::optional<ChartLineStyle>& borderLineStyle() const { return m_borderLineStyle; }
  void setBorderLineStyle(const std::optional<ChartLineStyle>& v);
  double cornerRadius() const { return m_cornerRadius; }
  void setCornerRadius(double v);

  ChartPlotArea& plotArea() { return m_plotArea; }
  const ChartPlotArea& plotArea() const { return m_plotArea; }

 private:
  ChartPadding m_padding;
  std::optional<ChartColor> m_fill;
  std::optional<ChartLineStyle> m_borderLineStyle;
  double m_cornerRadius = 0;
  ChartPlotArea m_plotArea;
};
