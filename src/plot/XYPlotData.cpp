#include "plot/XYPlotData.h"

#include <algorithm>
#include <cmath>

#include "ext/Dates.h"
#include "ext/Records.h"
#include "plot/AxisScale.h"
#include "plot/LeadingNumber.h"
#include "plot/PlotDateLabels.h"
#include "plot/RecordSpanReader.h"
#include "plot/Thinning.h"

using namespace KTStrLib;

void XYPlotData::resetDataLimits() {
  minimumValueForXData = minimumValueForYData = kNoDataLimit;
  maximumValueForXData = maximumValueForYData = -kNoDataLimit;
}

namespace {

void fold(double value, double& minimum, double& maximum) {
  minimum = std::min(minimum, value);
  maximum = std::max(maximum, value);
}

}  // namespace

void XYPlotData::foldIntoDataLimits(double x, double y) {
  fold(x, minimumValueForXData, maximumValueForXData);
  fold(y, minimumValueForYData, maximumValueForYData);
}

bool XYPlotData::loadPlotData(QList<QStringList>& records, bool clear) {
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

bool XYPlotData::loadPlotData(RecordSpanReader& records, bool clear) {
  resetDataLimits();
  goodPlot = !records.isEmpty();
  if (!goodPlot) return goodPlot;
  // Only the fields the series read are split: a long line costs its own bytes alone.
  const qsizetype fields =
      m_headers.multiXValues() ? 2 * m_headers.numberOfGraphs() : m_headers.numberOfGraphs() + 1;
  beginLoading(records.record(0, fields));
  const Thinning thinning(records.count(), kMaxObservations);
  for (qsizetype k = 0; k < thinning.size(); ++k)
    loadRecord(records.record(thinning.index(k), fields));
  if (clear && thinning.keepsAll()) records.clear();
  deriveAxes();
  return goodPlot;
}

QList<QStringList> XYPlotData::trimObservations(const QList<QStringList>& records, qint64 maxObs) {
  const Thinning thinning(records.size(), maxObs);
  if (thinning.keepsAll()) return records;
  QList<QStringList> kept;
  kept.reserve(thinning.size());
  for (qsizetype k = 0; k < thinning.size(); ++k) kept.append(records.at(thinning.index(k)));
  return kept;
}

void XYPlotData::beginLoading(const QStringList& firstRecord) {
  for (qint64 i = 0; i < m_headers.numberOfGraphs(); ++i) dataPoints.append(QList<PointRecord>());
  // Without a reference date, date x values count from the first record's date (else from the
  // epoch); it is stored so that loading, labels and title count from the same instant.
  if (m_headers.xValueType() != 1 && !m_headers.refDate()) {
    const QString x =
        m_headers.multiXValues() ? trimmedRecordField(firstRecord, 0) : recordField(firstRecord, 0);
    m_headers.setRefDate(dateFromStringFormat(x, m_headers.dateFormat()).value_or(referenceDate()));
  }
}

void XYPlotData::loadRecord(const QStringList& record) {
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
    foldIntoDataLimits(x, y);
    dataPoints[i].append({x, y});
  }
}

void XYPlotData::deriveAxes() {
  setYAxisFromMinValue(minimumValueForYData, maximumValueForYData);
  setXAxisFromMinValue(minimumValueForXData, maximumValueForXData);
}

double XYPlotData::xValueFromData(const QString& text) const {
  if (m_headers.xValueType() == 1) return PlotNumbers::leadingNumber(text);
  return timeIntervalSinceRef(text);
}

double XYPlotData::timeIntervalSinceRef(const QString& text) const {
  const std::optional<QDateTime> date = dateFromStringFormat(text, m_headers.dateFormat());
  if (!date) return 0;
  return double(referenceDate().msecsTo(*date)) / 1000.0;
}

QDateTime XYPlotData::referenceDate() const {
  return m_headers.refDate().value_or(QDateTime::fromSecsSinceEpoch(0));
}

QDateTime XYPlotData::dateAfterReference(double seconds) const {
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

void XYPlotData::setXAxisFromMinValue(double lo, double hi) {
  const std::optional<AxisScale> s = scaleFor(lo, hi, kXIntervals, majorIntervalLengthForX);
  if (!s) return;
  xLabelNumberStyle = s->labelNumberStyle;
  majorIntervalLengthForX = s->majorInterval;
  minimumDecimalsForX = maximumDecimalsForX = s->decimals;
  minimumValueForXAxis = s->minimum;
  maximumValueForXAxis = s->maximum;
}

void XYPlotData::setYAxisFromMinValue(double lo, double hi) {
  const std::optional<AxisScale> s = scaleFor(lo, hi, kYIntervals, majorIntervalLengthForY);
  if (!s) return;
  yLabelNumberStyle = s->labelNumberStyle;
  majorIntervalLengthForY = s->majorInterval;
  minimumDecimalsForY = maximumDecimalsForY = s->decimals;
  minimumValueForYAxis = s->minimum;
  maximumValueForYAxis = s->maximum;
}

qint64 XYPlotData::maxPoints() const {
  qint64 most = 0;
  for (const QList<PointRecord>& points : dataPoints) most = std::max<qint64>(most, points.size());
  return most;
}

QString XYPlotData::plotTitle() const {
  if (!goodPlot || m_headers.xValueType() == 1) return m_headers.plotTitle();
  return PlotDateLabels::title(m_headers.plotTitle(), dateAfterReference(minimumValueForXAxis),
                               dateAfterReference(maximumValueForXAxis));
}

QString XYPlotData::xAxisDateTimeFormat() const {
  const QString pattern = PlotDateLabels::pattern(dateAfterReference(minimumValueForXAxis),
                                                  dateAfterReference(maximumValueForXAxis),
                                                  maximumValueForXAxis - minimumValueForXAxis);
  return PlotDateLabels::distinctPattern(pattern, referenceDate(), minimumValueForXAxis,
                                         maximumValueForXAxis, majorIntervalLengthForX);
}

std::shared_ptr<ChartTimeFormatter> XYPlotData::xAxisTimeFormatter() const {
  return std::make_shared<ChartTimeFormatter>(xAxisDateTimeFormat(), referenceDate());
}
