/*
 * Turns delimited records into one point list per series, together with the data limits and the
 * axis scales derived from them. Both loadPlotData overloads hand loadRecords a callback that
 * splits one record on demand; it prepares the lists, reads the records that thinning picks and
 * scales the axes last. The headers must be set before loading, since they decide how many fields
 * are read and how x is understood. Date values are held as seconds from one reference date, which
 * labels and title count from as well.
 */
#include "plot/XYPlotData.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "plot/AxisScale.h"
#include "plot/PlotDateLabels.h"
#include "plot/RecordSpanReader.h"
#include "plot/Thinning.h"

void XYPlotData::resetDataLimits() {
  // The limits start inverted, so a first value of 21.5 becomes both minimum and maximum; if no
  // value arrives, the minimum stays above the maximum and the axis setters find nothing to scale.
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
  const qsizetype fields = fieldsRead();
  const bool loaded = loadRecords(records.size(), [&records, fields](qsizetype index) {
    return RecordCell::cellsOf(records.at(index), fields);
  });
  // The test repeats the thinning of loadRecords with the same count and limit: 3999 records give
  // a stride of 1 and the list is emptied, 4000 give a stride of 2 and it is left as it was.
  if (clear && Thinning(records.size(), kMaxObservations).keepsAll()) records.clear();
  return loaded;
}

bool XYPlotData::loadPlotData(RecordSpanReader& records, bool clear) {
  // Only the fields the series read are split: a long line costs its own bytes alone.
  const qsizetype fields = fieldsRead();
  const bool loaded = loadRecords(records.count(), [&records, fields](qsizetype index) {
    return records.cells(index, fields);
  });
  if (clear && Thinning(records.count(), kMaxObservations).keepsAll()) records.clear();
  return loaded;
}

QList<QStringList> XYPlotData::trimObservations(const QList<QStringList>& records, qint64 maxObs) {
  const Thinning thinning(records.size(), maxObs);
  if (thinning.keepsAll()) return records;
  QList<QStringList> kept;
  kept.reserve(thinning.size());
  for (qsizetype k = 0; k < thinning.size(); ++k) kept.append(records.at(thinning.index(k)));
  return kept;
}

qsizetype XYPlotData::fieldsRead() const {
  // With three series, a shared x takes 4 fields (x and three y) and separate x values take 6
  // (three pairs).
  return m_headers.multiXValues() ? 2 * m_headers.numberOfGraphs() : m_headers.numberOfGraphs() + 1;
}

bool XYPlotData::loadRecords(qsizetype count, const CellsAt& cellsAt) {
  resetDataLimits();
  goodPlot = count > 0;
  if (!goodPlot) return goodPlot;
  try {
    beginLoading(cellsAt(0));
    // Thinning picks the records; only those are split, the first one again for its points.
    const Thinning thinning(count, kMaxObservations);
    // 10000 records give a stride of 5: indexes 0, 5 and so on to 9995, then the last, 9999, which
    // makes 2001 records.
    for (qsizetype k = 0; k < thinning.size(); ++k) loadRecord(cellsAt(thinning.index(k)));
    deriveAxes();
  } catch (const std::bad_alloc&) {
    // A plot that does not fit in memory opens empty; the application goes on.
    dataPoints.clear();
    // The limits may already hold values of the points just dropped.
    resetDataLimits();
    goodPlot = false;
  }
  return goodPlot;
}

namespace {

RecordCell cellAt(const QList<RecordCell>& record, qint64 index) {
  return index >= 0 && index < record.size() ? record.at(index) : RecordCell();
}

}  // namespace

void XYPlotData::beginLoading(const QList<RecordCell>& firstRecord) {
  for (qint64 i = 0; i < m_headers.numberOfGraphs(); ++i) dataPoints.append(QList<PointRecord>());
  // Without a reference date, date x values count from the first record's date (else from the
  // epoch); it is stored so that loading, labels and title count from the same instant.
  if (m_headers.xValueType() != 1 && !m_headers.refDate()) {
    // Trimmed just where loadRecord trims x as well, so both read the same date from the first
    // record and its x comes out as 0.
    const RecordCell x =
        m_headers.multiXValues() ? cellAt(firstRecord, 0).trimmed() : cellAt(firstRecord, 0);
    m_headers.setRefDate(x.date(m_headers.dateFormat()).value_or(referenceDate()));
  }
}

void XYPlotData::loadRecord(const QList<RecordCell>& record) {
  const qint64 series = std::min<qint64>(m_headers.numberOfGraphs(), dataPoints.size());
  // A value too large for a double would give the axes no finite limits: such a cell counts as
  // one without a value.
  if (!m_headers.multiXValues()) {
    const double x = xValueOf(cellAt(record, 0));
    // The x is shared by the series, so without a finite one the whole record is dropped.
    if (!std::isfinite(x)) return;
    // Folded before the y cells are looked at: a record whose y cells are all empty still widens
    // the x limits.
    fold(x, minimumValueForXData, maximumValueForXData);
    for (qint64 i = 0; i < series; ++i) {
      const RecordCell cell = cellAt(record, i + 1).trimmed();
      if (cell.isEmpty()) continue;
      const double y = cell.number();
      if (!std::isfinite(y)) continue;
      fold(y, minimumValueForYData, maximumValueForYData);
      dataPoints[i].append({x, y});
    }
    return;
  }
  for (qint64 i = 0; i < series; ++i) {
    const RecordCell xCell = cellAt(record, 2 * i).trimmed();
    const RecordCell yCell = cellAt(record, 2 * i + 1).trimmed();
    // A pair needs both halves: with numeric x, the cells 1, 5, 2 and an empty one give the first
    // series the point (1, 5) and the second none.
    if (xCell.isEmpty() || yCell.isEmpty()) continue;
    const double x = xValueOf(xCell);
    const double y = yCell.number();
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    foldIntoDataLimits(x, y);
    dataPoints[i].append({x, y});
  }
}

void XYPlotData::deriveAxes() {
  setYAxisFromMinValue(minimumValueForYData, maximumValueForYData);
  setXAxisFromMinValue(minimumValueForXData, maximumValueForXData);
}

double XYPlotData::xValueFromData(const QString& text) const { return xValueOf(RecordCell(text)); }

double XYPlotData::xValueOf(const RecordCell& cell) const {
  if (m_headers.xValueType() == 1) return cell.number();
  return secondsSinceRef(cell);
}

double XYPlotData::timeIntervalSinceRef(const QString& text) const {
  return secondsSinceRef(RecordCell(text));
}

double XYPlotData::secondsSinceRef(const RecordCell& cell) const {
  const std::optional<QDateTime> date = cell.date(m_headers.dateFormat());
  // This is the reference instant itself; being finite, it does not make loadRecord drop the
  // point.
  if (!date) return 0;
  return double(referenceDate().msecsTo(*date)) / 1000.0;
}

QDateTime XYPlotData::referenceDate() const {
  return m_headers.refDate().value_or(QDateTime::fromSecsSinceEpoch(0));
}

QDateTime XYPlotData::dateAfterReference(double seconds) const {
  // Rounded to the nearest millisecond, since the product can fall just short of a whole one.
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
  // The lists differ in length because empty and non-finite cells add no point: 120, 0 and 118
  // points give 120.
  for (const QList<PointRecord>& points : dataPoints) most = std::max<qint64>(most, points.size());
  return most;
}

QString XYPlotData::plotTitle() const {
  // Numeric x values are not instants, and without a good plot the axis range describes no data,
  // so the title goes without dates.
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
  // The pattern is worked out from the axis range at this call; a formatter made earlier does not
  // follow a later change of range.
  return std::make_shared<ChartTimeFormatter>(xAxisDateTimeFormat(), referenceDate());
}
