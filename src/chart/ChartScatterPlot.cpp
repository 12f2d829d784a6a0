#include "chart/ChartScatterPlot.h"

#include "chart/ChartCurve.h"
#include "chart/ChartScatterDataSource.h"

#include <cmath>
#include <limits>

void ChartScatterPlot::setTitle(const QString& v) { assign(m_title, v); }

void ChartScatterPlot::setDataLineStyle(const std::optional<ChartLineStyle>& v) {
  assign(m_dataLineStyle, v);
}

void ChartScatterPlot::setInterpolation(ChartScatterInterpolation v) { assign(m_interpolation, v); }

void ChartScatterPlot::setPlotSymbol(const std::optional<ChartPlotSymbol>& v) {
  assign(m_plotSymbol, v);
}

void ChartScatterPlot::setDataSource(ChartScatterDataSource* v) {
  m_dataSource = v;
  reloadData();
}

void ChartScatterPlot::setHidden(bool v) { assign(m_hidden, v); }

void ChartScatterPlot::reloadData() {
  m_records.reset();
  m_curve.reset();
  setNeedsDisplay();
}

const QList<QPointF>& ChartScatterPlot::records() const {
  if (!m_records) {
    QList<QPointF> list;
    if (m_dataSource) {
      auto* self = const_cast<ChartScatterPlot*>(this);
      const std::size_t count = m_dataSource->numberOfRecordsForPlot(*this);
      list.reserve(qsizetype(count));
      for (std::size_t i = 0; i < count; ++i) {
        list << QPointF(m_dataSource->numberForPlot(*self, ChartScatterField::X, i),
                        m_dataSource->numberForPlot(*self, ChartScatterField::Y, i));
      }
    }
    m_records = std::move(list);
  }
  return *m_records;
}

QList<QPointF> ChartScatterPlot::viewPoints(const ChartScaleMap& x, const ChartScaleMap& y) const {
  QList<QPointF> out;
  out.reserve(records().size());
  for (const QPointF& p : records()) out << QPointF(x.transform(p.x()), y.transform(p.y()));
  return out;
}

QList<QPointF> ChartScatterPlot::lineViewPoints(const ChartScaleMap& x, const ChartScaleMap& y,
                                                const ChartCurve::Sampling& sampling) const {
  if (m_interpolation != ChartScatterInterpolation::Curved) return viewPoints(x, y);
  if (!m_curve || m_curve->x != x || m_curve->y != y || m_curve->sampling != sampling) {
    m_curve = SampledCurve{x, y, sampling, ChartCurve::smoothCurve(viewPoints(x, y), sampling)};
  }
  return m_curve->points;
}

std::optional<std::size_t> ChartScatterPlot::indexOfSymbolAt(QPointF viewPoint,
                                                             const ChartScaleMap& x,
                                                             const ChartScaleMap& y,
                                                             double margin) const {
  if (m_hidden || !m_plotSymbol || m_plotSymbol->shape == ChartSymbolShape::None) {
    return std::nullopt;
  }
  const double halfW = std::max(0.0, m_plotSymbol->size.width()) / 2 + margin;
  const double halfH = std::max(0.0, m_plotSymbol->size.height()) / 2 + margin;
  std::optional<std::size_t> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  const QList<QPointF> points = viewPoints(x, y);
  for (qsizetype i = 0; i < points.size(); ++i) {
    const double dx = std::abs(points[i].x() - viewPoint.x());
    const double dy = std::abs(points[i].y() - viewPoint.y());
    if (!(dx <= halfW && dy <= halfH)) continue;
    const double d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = std::size_t(i);
    }
  }
  return best;
}
