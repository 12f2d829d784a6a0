#include "plot/ZRK_XYPlotter.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartScatterPlot.h"
#include "ext/Dates.h"
#include "ext/Records.h"
#include "plot/AxisScale.h"
#include "plot/LeadingNumber.h"
#include "plot/PlotDateLabels.h"
#include "plot/RecordSpanReader.h"
#include "plot/Thinning.h"

using namespace KTStrLib;

ZRK_XYPlotter::ZRK_XYPlotter(QObject* parent) : QObject(parent) {}

ZRK_XYPlotter::~ZRK_XYPlotter() {
  // The chart may outlive its controller in a hosting view: it must not call back into it.
  if (!graph) return;
  graph->defaultPlotSpace().setDelegate(nullptr);
  if (graph->legend()) graph->legend()->setDelegate(nullptr);
  for (const std::shared_ptr<ChartScatterPlot>& plot : graph->allPlots()) {
    plot->setDataSource(nullptr);
    plot->setDelegate(nullptr);
  }
}

void ZRK_XYPlotter::resetDataLimits() {
  minimumValueForXData = minimumValueForYData = kNoDataLimit;
  maximumValueForXData = maximumValueForYData = -kNoDataLimit;
}

bool ZRK_XYPlotter::loadPlotData(QList<QStringList>& records, bool clear) {
  resetDataLimits();
  goodPlot = containsObjects(records);
  if (!goodPlot) return goodPlot;
  beginLoading(records.first());
  const Thinning thinning(records.size(), kMaxObservations);
  if (thinning.keepsAll()) {
    for (const QStringList& record : std::as_const(records)) loadRecord(record);
    if (clear) records.clear();
  } else {
    // The thinned copy is what was loaded; emptying it leaves the caller's list as it was.
    for (const QStringList& record : trimObservations(records, kMaxObservations))
      loadRecord(record);
  }
  deriveAxes();
  return goodPlot;
}

bool ZRK_XYPlotter::loadPlotData(RecordSpanReader& records, bool clear) {
  resetDataLimits();
  goodPlot = !records.isEmpty();
  if (!goodPlot) return goodPlot;
  beginLoading(records.record(0));
  const Thinning thinning(records.count(), kMaxObservations);
  for (qsizetype k = 0; k < thinning.size(); ++k) loadRecord(records.record(thinning.index(k)));
  if (clear && thinning.keepsAll()) records.clear();
  deriveAxes();
  return goodPlot;
}

QList<QStringList> ZRK_XYPlotter::trimObservations(const QList<QStringList>& records,
                                                   qint64 maxObs) {
  const Thinning thinning(records.size(), maxObs);
  if (thinning.keepsAll()) return records;
  QList<QStringList> kept;
  kept.reserve(thinning.size());
  for (qsizetype k = 0; k < thinning.size(); ++k) kept.append(records.at(thinning.index(k)));
  return kept;
}

void ZRK_XYPlotter::beginLoading(const QStringList& firstRecord) {
  for (qint64 i = 0; i < m_headers.numberOfGraphs(); ++i) dataPoints.append(QList<PointRecord>());
  // Without a reference date, date x values count from the first record's date (else from the
  // epoch); it is stored so that loading, labels and title count from the same instant.
  if (m_headers.xValueType() != 1 && !m_headers.refDate()) {
    const QString x =
        m_headers.multiXValues() ? trimmedRecordField(firstRecord, 0) : recordField(firstRecord, 0);
    m_headers.setRefDate(dateFromStringFormat(x, m_headers.dateFormat()).value_or(referenceDate()));
  }
}

namespace {

void fold(double value, double& minimum, double& maximum) {
  minimum = std::min(minimum, value);
  maximum = std::max(maximum, value);
}

}  // namespace

void ZRK_XYPlotter::loadRecord(const QStringList& record) {
  const qint64 series = std::min<qint64>(m_headers.numberOfGraphs(), dataPoints.size());
  // A value too large for a double would give the axes no finite limits: such a cell counts as
  // one without a value.
  if (!m_headers.multiXValues()) {
    const double x = xValueFromData(recordField(record, 0));
    if (!std::isfinite(x)) return;
    fold(x, minimumValueForXData, maximumValueForXData);
    for (qint64 i = 0; i < series; ++i) {
      const QString cell = trimmedRecordField(record, i + 1);
      if (cell.isEmpty()) continue;
      const double y = PlotNumbers::leadingNumber(cell);
      if (!std::isfinite(y)) continue;
      fold(y, minimumValueForYData, maximumValueForYData);
      dataPoints[i].append({x, y});
    }
    return;
  }
  for (qint64 i = 0; i < series; ++i) {
    const QString xCell = trimmedRecordField(record, 2 * i);
    const QString yCell = trimmedRecordField(record, 2 * i + 1);
    if (xCell.isEmpty() || yCell.isEmpty()) continue;
    const double x = xValueFromData(xCell);
    const double y = PlotNumbers::leadingNumber(yCell);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    fold(x, minimumValueForXData, maximumValueForXData);
    fold(y, minimumValueForYData, maximumValueForYData);
    dataPoints[i].append({x, y});
  }
}

void ZRK_XYPlotter::deriveAxes() {
  setYAxisFromMinValue(minimumValueForYData, maximumValueForYData);
  setXAxisFromMinValue(minimumValueForXData, maximumValueForXData);
}

double ZRK_XYPlotter::xValueFromData(const QString& text) const {
  if (m_headers.xValueType() == 1) return PlotNumbers::leadingNumber(text);
  return timeIntervalSinceRef(text);
}

double ZRK_XYPlotter::timeIntervalSinceRef(const QString& text) const {
  const std::optional<QDateTime> date = dateFromStringFormat(text, m_headers.dateFormat());
  if (!date) return 0;
  return double(referenceDate().msecsTo(*date)) / 1000.0;
}

QDateTime ZRK_XYPlotter::referenceDate() const {
  return m_headers.refDate().value_or(QDateTime::fromSecsSinceEpoch(0));
}

QDateTime ZRK_XYPlotter::dateAfterReference(double seconds) const {
  return referenceDate().addMSecs(std::llround(seconds * 1000.0));
}

namespace {

// With nothing to scale an axis keeps what it has; one that never had limits gets those of 0, so
// the chart never sees an interval of 0.
std::optional<AxisScale> scaleFor(double lo, double hi, int intervals, double currentInterval) {
  if (std::optional<AxisScale> scale = AxisScale::fromRange(lo, hi, intervals)) return scale;
  if (currentInterval > 0) return std::nullopt;
  return AxisScale::fromRange(0, 0, intervals);
}

}  // namespace

void ZRK_XYPlotter::setXAxisFromMinValue(double lo, double hi) {
  const std::optional<AxisScale> s = scaleFor(lo, hi, kXIntervals, majorIntervalLengthForX);
  if (!s) return;
  xLabelNumberStyle = s->labelNumberStyle;
  majorIntervalLengthForX = s->majorInterval;
  minimumDecimalsForX = maximumDecimalsForX = s->decimals;
  minimumValueForXAxis = s->minimum;
  maximumValueForXAxis = s->maximum;
}

void ZRK_XYPlotter::setYAxisFromMinValue(double lo, double hi) {
  const std::optional<AxisScale> s = scaleFor(lo, hi, kYIntervals, majorIntervalLengthForY);
  if (!s) return;
  yLabelNumberStyle = s->labelNumberStyle;
  majorIntervalLengthForY = s->majorInterval;
  minimumDecimalsForY = maximumDecimalsForY = s->decimals;
  minimumValueForYAxis = s->minimum;
  maximumValueForYAxis = s->maximum;
}

void ZRK_XYPlotter::reloadPlotLimits() {
  resetDataLimits();
  if (!graph) return;
  for (const std::shared_ptr<ChartScatterPlot>& plot : graph->allPlots()) {
    if (plot->isHidden()) continue;
    const std::size_t count = numberOfRecordsForPlot(*plot);
    for (std::size_t i = 0; i < count; ++i) {
      fold(numberForPlot(*plot, ChartScatterField::X, i), minimumValueForXData,
           maximumValueForXData);
      fold(numberForPlot(*plot, ChartScatterField::Y, i), minimumValueForYData,
           maximumValueForYData);
    }
  }
}

qint64 ZRK_XYPlotter::maxPoints() const {
  qint64 most = 0;
  for (const QList<PointRecord>& points : dataPoints) most = std::max<qint64>(most, points.size());
  return most;
}

QString ZRK_XYPlotter::plotTitle() const {
  if (!goodPlot || m_headers.xValueType() == 1) return m_headers.plotTitle();
  return PlotDateLabels::title(m_headers.plotTitle(), dateAfterReference(minimumValueForXAxis),
                               dateAfterReference(maximumValueForXAxis));
}

QString ZRK_XYPlotter::xAxisDateTimeFormat() const {
  return PlotDateLabels::pattern(dateAfterReference(minimumValueForXAxis),
                                 dateAfterReference(maximumValueForXAxis),
                                 maximumValueForXAxis - minimumValueForXAxis);
}

std::shared_ptr<ChartTimeFormatter> ZRK_XYPlotter::xAxisTimeFormatter() const {
  return std::make_shared<ChartTimeFormatter>(xAxisDateTimeFormat(), referenceDate());
}

void ZRK_XYPlotter::SetYAxisTitle() {}

const QList<PointRecord>* ZRK_XYPlotter::pointsOfPlot(const ChartScatterPlot& plot) const {
  bool ok = false;
  const qint64 series = plot.identifier().toLongLong(&ok);
  if (!ok || series < 0 || series >= dataPoints.size()) return nullptr;
  return &dataPoints.at(series);
}

std::size_t ZRK_XYPlotter::numberOfRecordsForPlot(const ChartScatterPlot& plot) {
  const QList<PointRecord>* points = pointsOfPlot(plot);
  return points ? std::size_t(points->size()) : 0;
}

double ZRK_XYPlotter::numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                                    std::size_t index) {
  const QList<PointRecord>* points = pointsOfPlot(plot);
  if (!points || index >= std::size_t(points->size())) return 0;
  const PointRecord& point = points->at(qsizetype(index));
  return field == ChartScatterField::X ? point.xPlotKey : point.yPlotKey;
}
