/*
 * Works out the legend's size and the rectangles of its entries and swatches. A layout first
 * measures the titles, since the width helpers read the cached widths, then settles the grid,
 * sizes columns and rows, drops rows that are too low, and places what is left with y upward. The
 * cache is written from const methods, so one legend must not be laid out on two threads at the
 * same time.
 */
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

void ChartLegend::measure() const {
  const int count = int(m_plots.size());
  QStringList titles;
  titles.reserve(count);
  for (const auto& plot : m_plots) titles << (plot ? plot->title() : QString());
  // Titles are compared by content, so a renamed plot is noticed here without having to tell the
  // legend.
  if (titles == m_measuredTitles && m_textStyle == m_measuredStyle &&
      m_titleWidths.size() == count) {
    return;
  }
  const QFontMetricsF metrics(m_textStyle.font());
  m_titleWidths.resize(count);
  for (int i = 0; i < count; ++i) m_titleWidths[i] = metrics.horizontalAdvance(titles[i]);
  m_textHeight = metrics.height();
  m_measuredTitles = std::move(titles);
  m_measuredStyle = m_textStyle;
}

// With a swatch of 15, an offset of 5 and a title 40 wide this gives 60. Valid only after
// measure().
double ChartLegend::entryWidth(int i) const {
  return std::max(0.0, m_swatchSize.width()) + m_titleOffset + m_titleWidths[i];
}

// `columns` must be at least 1. Entries 60, 40 and 50 wide in two columns make columns of 60 and
// 40; with paddings of 5 and 5 and one margin of 10 the width is 120.
double ChartLegend::widthIn(int columns) const {
  QList<double> columnWidth(columns, 0.0);
  for (int i = 0; i < int(m_titleWidths.size()); ++i) {
    columnWidth[i % columns] = std::max(columnWidth[i % columns], entryWidth(i));
  }
  double width = m_padding.left + m_padding.right + (columns - 1) * m_columnMargin;
  for (double w : columnWidth) width += w;
  return width;
}

ChartLegendLayout ChartLegend::layout(double maxWidth, double maxHeight) const {
  ChartLegendLayout out;
  measure();
  const int count = int(m_plots.size());
  const double swatchW = std::max(0.0, m_swatchSize.width());
  const double swatchH = std::max(0.0, m_swatchSize.height());
  out.rows = count == 0 ? 0 : std::clamp(m_numberOfRows <= 0 ? 1 : m_numberOfRows, 1, count);
  // Rounds up, so that every entry finds a cell: 7 entries in 3 rows need (7 + 2) / 3 = 3 columns.
  out.columns = count == 0 ? 0 : (count + out.rows - 1) / out.rows;
  // Only a single row wraps; a larger number of rows is kept even when it is too wide.
  if (out.rows == 1 && count > 1 && widthIn(count) > maxWidth) {
    // The most columns that fit, found by halving: each width costs a pass over the entries.
    int fits = 1, fails = count;
    while (fails - fits > 1) {
      const int columns = fits + (fails - fits) / 2;
      (widthIn(columns) <= maxWidth ? fits : fails) = columns;
    }
    out.columns = fits;
    out.rows = (count + fits - 1) / fits;
  }

  QList<double> columnWidth(out.columns, 0.0);
  QList<double> rowHeight(out.rows, 0.0);
  for (int i = 0; i < count; ++i) {
    const int row = i / out.columns, column = i % out.columns;
    columnWidth[column] = std::max(columnWidth[column], entryWidth(i));
    rowHeight[row] = std::max({rowHeight[row], swatchH, m_textHeight});
  }
  // Where each column begins and each row ends, so that placing an entry costs the same for any
  // number of entries.
  QList<double> columnLeft(out.columns, 0.0);
  double width = m_padding.left;
  for (int c = 0; c < out.columns; ++c) {
    columnLeft[c] = width;
    width += columnWidth[c] + (c + 1 < out.columns ? m_columnMargin : 0.0);
  }
  width += m_padding.right;
  double height = m_padding.top + m_padding.bottom;
  int shownRows = 0;
  // The first row is kept whatever its height. With paddings of 5 and 5, rows of 15 and a margin
  // of 5, the height grows 25, 45, 65, so a limit of 50 shows two rows.
  for (double h : rowHeight) {
    const double taller = height + h + (shownRows > 0 ? m_rowMargin : 0.0);
    if (shownRows > 0 && taller > maxHeight) break;
    height = taller;
    ++shownRows;
  }
  out.size = QSizeF(std::max(0.0, width), std::max(0.0, height));
  QList<double> rowTop(out.rows, 0.0);
  // In that example the height is 45 and the first row's top is 40: it spans 25 to 40 and the
  // second 5 to 20, which leaves the bottom padding free.
  double top = height - m_padding.top;  // rows run downward from the top
  for (int r = 0; r < out.rows; ++r) {
    rowTop[r] = top;
    top -= rowHeight[r] + m_rowMargin;
  }

  out.entries.reserve(count);
  out.swatches.reserve(count);
  for (int i = 0; i < count; ++i) {
    const int row = i / out.columns, column = i % out.columns;
    // A dropped entry still adds its rectangles, so that an index into either list matches the
    // index of the plot.
    if (row >= shownRows) {
      out.entries << QRectF();
      out.swatches << QRectF();
      continue;
    }
    // Starts at the row's lower edge and takes the full column width, not just the width of its
    // own title.
    const QRectF entry(columnLeft[column], rowTop[row] - rowHeight[row], columnWidth[column],
                       rowHeight[row]);
    out.entries << entry;
    // Centred on the row's height: a swatch of 15 in a row of 20 leaves 2.5 above and below.
    out.swatches << QRectF(entry.x(), entry.center().y() - swatchH / 2, swatchW, swatchH);
  }
  return out;
}

QRectF ChartLegend::frameForAnchor(const QRectF& bounds, QSizeF size, qint64 anchor,
                                   QPointF displacement) {
  static constexpr double fractions[9][2] = {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5},  {1, 0.5},
                                             {0, 1}, {0.5, 1}, {1, 1}, {0.5, 0.5}};
  const auto& f = fractions[anchor >= 0 && anchor <= 8 ? anchor : 8];
  // The same fraction applies to the bounds and to the legend, so matching points meet: for code
  // 1, a legend 100 wide in bounds 400 wide starts at 200 - 50 = 150.
  const double x = bounds.x() + f[0] * bounds.width() - f[0] * size.width() + displacement.x();
  const double y = bounds.y() + f[1] * bounds.height() - f[1] * size.height() + displacement.y();
  return QRectF(x, y, size.width(), size.height());
}
