#include "chart/ChartLegend.h"

#include "chart/ChartScatterPlot.h"

#include <QFontMetricsF>

#include <algorithm>

void ChartLegend::setTextStyle(const ChartTextStyle& v) { assign(m_textStyle, v); }
void ChartLegend::setBorderLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_borderLineStyle, v);
}
void ChartLegend::setFill(const std::optional<ChartColor>& v) { assign(m_fill, v); }
void ChartLegend::setCornerRadius(double v) { assign(m_cornerRadius, v); }
void ChartLegend::setNumberOfRows(int v) { assign(m_numberOfRows, v); }
void ChartLegend::setSwatchSize(QSizeF v) { assign(m_swatchSize, v); }
void ChartLegend::setRowMargin(double v) { assign(m_rowMargin, v); }
void ChartLegend::setColumnMargin(double v) { assign(m_columnMargin, v); }
void ChartLegend::setPadding(const ChartPadding& v) { assign(m_padding, v); }
void ChartLegend::setTitleOffset(double v) { assign(m_titleOffset, v); }

ChartLegendLayout ChartLegend::layout() const {
  ChartLegendLayout out;
  const int count = int(m_plots.size());
  const QFontMetricsF metrics(m_textStyle.font());
  const double swatchW = std::max(0.0, m_swatchSize.width());
  const double swatchH = std::max(0.0, m_swatchSize.height());
  const double textH = metrics.height();
  out.rows = count == 0 ? 0 : std::clamp(m_numberOfRows <= 0 ? 1 : m_numberOfRows, 1, count);
  out.columns = count == 0 ? 0 : (count + out.rows - 1) / out.rows;

  QList<double> columnWidth(out.columns, 0.0);
  QList<double> rowHeight(out.rows, 0.0);
  QList<double> titleWidth(count);
  for (int i = 0; i < count; ++i) {
    titleWidth[i] = metrics.horizontalAdvance(m_plots[i] ? m_plots[i]->title() : QString());
    const int row = i / out.columns, column = i % out.columns;
    columnWidth[column] = std::max(columnWidth[column], swatchW + m_titleOffset + titleWidth[i]);
    rowHeight[row] = std::max({rowHeight[row], swatchH, textH});
  }
  double width = m_padding.left + m_padding.right;
  for (double w : columnWidth) width += w;
  if (out.columns > 1) width += (out.columns - 1) * m_columnMargin;
  double height = m_padding.top + m_padding.bottom;
  for (double h : rowHeight) height += h;
  if (out.rows > 1) height += (out.rows - 1) * m_rowMargin;
  out.size = QSizeF(std::max(0.0, width), std::max(0.0, height));

  for (int i = 0; i < count; ++i) {
    const int row = i / out.columns, column = i % out.columns;
    double x = m_padding.left;
    for (int c = 0; c < column; ++c) x += columnWidth[c] + m_columnMargin;
    double top = height - m_padding.top;  // rows run downward from the top
    for (int r = 0; r < row; ++r) top -= rowHeight[r] + m_rowMargin;
    const QRectF entry(x, top - rowHeight[row], columnWidth[column], rowHeight[row]);
    out.entries << entry;
    out.swatches << QRectF(entry.x(), entry.center().y() - swatchH / 2, swatchW, swatchH);
  }
  return out;
}

QRectF ChartLegend::frameForAnchor(const QRectF& bounds, QSizeF size, qint64 anchor,
                                   QPointF displacement) {
  static constexpr double fractions[9][2] = {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5},  {1, 0.5},
                                             {0, 1}, {0.5, 1}, {1, 1}, {0.5, 0.5}};
  const auto& f = fractions[anchor >= 0 && anchor <= 8 ? anchor : 8];
  const double x = bounds.x() + f[0] * bounds.width() - f[0] * size.width() + displacement.x();
  const double y = bounds.y() + f[1] * bounds.height() - f[1] * size.height() + displacement.y();
  return QRectF(x, y, size.width(), size.height());
}
