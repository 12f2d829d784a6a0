#pragma once

#include "chart/ChartCurve.h"
#include "chart/ChartElement.h"
#include "chart/ChartLineStyle.h"
#include "chart/ChartPlotSymbol.h"
#include "chart/ChartScaleMap.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <optional>

class ChartScatterDataSource;
class ChartScatterPlotDelegate;

// How a scatter plot joins its points.
enum class ChartScatterInterpolation {
  Linear,  // straight segments
  Curved,  // a smooth curve through every point
};

// A series of (x, y) records from a data source, drawn as a data line and point symbols.
class ChartScatterPlot : public ChartElement {
 public:
  ChartScatterPlot() = default;

  // The caller's name for the plot (the series index, for example).
  const QVariant& identifier() const { return m_identifier; }
  void setIdentifier(const QVariant& v) { m_identifier = v; }
  // The text of the plot's legend entry.
  const QString& title() const { return m_title; }
  void setTitle(const QString& v);
  QRectF frame() const { return m_frame; }
  void setFrame(const QRectF& v) { m_frame = v; }

  // None draws no line.
  const std::optional<ChartLineStyle>& dataLineStyle() const { return m_dataLineStyle; }
  void setDataLineStyle(const std::optional<ChartLineStyle>& v);
  ChartScatterInterpolation interpolation() const { return m_interpolation; }
  void setInterpolation(ChartScatterInterpolation v);
  // None, or a None shape, draws no symbols; such points cannot be pressed.
  const std::optional<ChartPlotSymbol>& plotSymbol() const { return m_plotSymbol; }
  void setPlotSymbol(const std::optional<ChartPlotSymbol>& v);

  // Neither is owned; clear them before they go.
  ChartScatterDataSource* dataSource() const { return m_dataSource; }
  void setDataSource(ChartScatterDataSource* v);
  ChartScatterPlotDelegate* delegate() const { return m_delegate; }
  void setDelegate(ChartScatterPlotDelegate* v) { m_delegate = v; }

  // A hidden plot is neither drawn nor hit, but keeps its legend entry.
  bool isHidden() const { return m_hidden; }
  void setHidden(bool v);

  // Asks the data source for the records again before the next use.
  void reloadData();
  // The records as data values (x, y), loaded from the data source on first use.
  const QList<QPointF>& records() const;
  std::size_t numberOfRecords() const { return std::size_t(records().size()); }

  // The records as plot-area points through the maps.
  QList<QPointF> viewPoints(const ChartScaleMap& x, const ChartScaleMap& y) const;
  // The plot-area points of the data line: the points themselves, or the curve through them
  // sampled as `sampling` says (in plot-area points).
  QList<QPointF> lineViewPoints(const ChartScaleMap& x, const ChartScaleMap& y,
                                const ChartCurve::Sampling& sampling = {}) const;
  // The record whose symbol covers the plot-area point (the nearest when several do), for a
  // visible plot with a symbol; `margin` widens every symbol by that many points on each side.
  std::optional<std::size_t> indexOfSymbolAt(QPointF viewPoint, const ChartScaleMap& x,
                                             const ChartScaleMap& y, double margin = 1.0) const;

 private:
  QVariant m_identifier;
  QString m_title;
  QRectF m_frame;
  std::optional<ChartLineStyle> m_dataLineStyle = ChartLineStyle{};
  ChartScatterInterpolation m_interpolation = ChartScatterInterpolation::Linear;
  std::optional<ChartPlotSymbol> m_plotSymbol;
  ChartScatterDataSource* m_dataSource = nullptr;
  ChartScatterPlotDelegate* m_delegate = nullptr;
  bool m_hidden = false;
  mutable std::optional<QList<QPointF>> m_records;
  // The last curve sampled, kept while the records and the arguments stay the same: a redraw
  // with nothing changed costs no sampling.
  struct SampledCurve {
    ChartScaleMap x, y;
    ChartCurve::Sampling sampling;
    QList<QPointF> points;
  };
  mutable std::optional<SampledCurve> m_curve;
};
