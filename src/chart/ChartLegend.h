#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartElement.h"
#include "chart/ChartLineStyle.h"
#include "chart/ChartPadding.h"
#include "chart/ChartTextStyle.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <limits>
#include <memory>
#include <optional>

class ChartLegendDelegate;
class ChartScatterPlot;

// Where a legend's entries stand inside it, in points from its bottom-left corner (y upward).
struct ChartLegendLayout {
  QSizeF size;
  QList<QRectF> entries;   // one per plot, in the plots' order; null for one left out
  QList<QRectF> swatches;  // the swatch of each entry
  int rows = 0;
  int columns = 0;
};

// A legend of plots: a swatch and the plot's title per entry, in rows and columns, inside a frame
// with a fill and rounded corners. Entries fill a row before the next row begins.
class ChartLegend : public ChartElement {
 public:
  explicit ChartLegend(QList<std::shared_ptr<ChartScatterPlot>> plots)
      : m_plots(std::move(plots)) {}

  const QList<std::shared_ptr<ChartScatterPlot>>& plots() const { return m_plots; }

  const ChartTextStyle& textStyle() const { return m_textStyle; }
  void setTextStyle(const ChartTextStyle& v);
  // None draws no frame line.
  const std::optional<ChartLineStyle>& borderLineStyle() const { return m_borderLineStyle; }
  void setBorderLineStyle(const std::optional<ChartLineStyle>& v);
  const std::optional<ChartColor>& fill() const { return m_fill; }
  void setFill(const std::optional<ChartColor>& v);
  double cornerRadius() const { return m_cornerRadius; }
  void setCornerRadius(double v);
  // 0: all entries in one row. Columns follow from rows and the number of entries.
  int numberOfRows() const { return m_numberOfRows; }
  void setNumberOfRows(int v);
  QSizeF swatchSize() const { return m_swatchSize; }
  void setSwatchSize(QSizeF v);
  double rowMargin() const { return m_rowMargin; }
  void setRowMargin(double v);
  double columnMargin() const { return m_columnMargin; }
  void setColumnMargin(double v);
  // Inner paddings between the frame and the entries.
  const ChartPadding& padding() const { return m_padding; }
  void setPadding(const ChartPadding& v);
  // Gap between a swatch and its title.
  double titleOffset() const { return m_titleOffset; }
  void setTitleOffset(double v);

  // Not owned; clear it before it goes.
  ChartLegendDelegate* delegate() const { return m_delegate; }
  void setDelegate(ChartLegendDelegate* v) { m_delegate = v; }

  // The legend's size and its entries' places, from the titles' text metrics. One row wider than
  // `maxWidth` wraps into as many rows as it needs, with as many columns as fit. Rows past
  // `maxHeight` are left out (all but the first): their entries get null rectangles.
  ChartLegendLayout layout(double maxWidth = std::numeric_limits<double>::infinity(),
                           double maxHeight = std::numeric_limits<double>::infinity()) const;
  // The legend's frame in `bounds` for an anchor code (0 bottom left, 1 bottom centre, 2 bottom
  // right, 3 left middle, 4 right middle, 5 top left, 6 top centre, 7 top right, 8 centre), moved
  // by `displacement` (x right, y up). Rectangles have y upward. A code outside 0...8 centres the
  // legend, as 8 does, so that it stays in view.
  static QRectF frameForAnchor(const QRectF& bounds, QSizeF legendSize, qint64 anchor,
                               QPointF displacement);

 private:
  void measure() const;
  double entryWidth(int i) const;
  // The width of the entries laid out in `columns` columns.
  double widthIn(int columns) const;

  QList<std::shared_ptr<ChartScatterPlot>> m_plots;
  ChartTextStyle m_textStyle;
  std::optional<ChartLineStyle> m_borderLineStyle;
  std::optional<ChartColor> m_fill;
  double m_cornerRadius = 0;
  int m_numberOfRows = 0;
  QSizeF m_swatchSize{15, 15};
  double m_rowMargin = 5;
  double m_columnMargin = 10;
  ChartPadding m_padding{5, 5, 5, 5};
  double m_titleOffset = 5;
  ChartLegendDelegate* m_delegate = nullptr;
  // Title widths as last measured, kept while the titles and the text style stay: the legend is
  // laid out for every render and hit test, and text measuring dominates for many series.
  mutable QStringList m_measuredTitles;
  mutable ChartTextStyle m_measuredStyle;
  mutable QList<double> m_titleWidths;
  mutable double m_textHeight = 0;
};
