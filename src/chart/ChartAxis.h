#pragma once

#include "chart/ChartElement.h"
#include "chart/ChartLabelFormatter.h"
#include "chart/ChartLineStyle.h"
#include "chart/ChartRange.h"
#include "chart/ChartTextStyle.h"
#include "chart/ChartTicks.h"

#include <QString>
#include <memory>
#include <optional>

// Which data coordinate an axis shows.
enum class ChartCoordinate { X, Y };

// How an axis places its labels and major ticks.
enum class ChartLabelingPolicy {
  None,           // no labels or ticks
  FixedInterval,  // at every multiple of the major interval inside the range
};

// An axis of an XY graph, pinned to an edge of the plot area: the x axis to the bottom, the y axis
// to the left. Offsets are in points away from the axis line.
class ChartAxis : public ChartElement {
 public:
  explicit ChartAxis(ChartCoordinate coordinate) : m_coordinate(coordinate) {}

  ChartCoordinate coordinate() const { return m_coordinate; }

  const QString& title() const { return m_title; }
  void setTitle(const QString& v);
  // Distance from the axis line to the near edge of the title.
  double titleOffset() const { return m_titleOffset; }
  void setTitleOffset(double v);
  // Where along the axis the title is centred, in data units; none: the middle of the range.
  std::optional<double> titleLocation() const { return m_titleLocation; }
  void setTitleLocation(std::optional<double> v);
  const ChartTextStyle& titleTextStyle() const { return m_titleTextStyle; }
  void setTitleTextStyle(const ChartTextStyle& v);

  // Distance from the axis line to the labels.
  double labelOffset() const { return m_labelOffset; }
  void setLabelOffset(double v);
  const ChartTextStyle& labelTextStyle() const { return m_labelTextStyle; }
  void setLabelTextStyle(const ChartTextStyle& v);
  // None: numbers with one fraction digit.
  const std::shared_ptr<const ChartLabelFormatter>& labelFormatter() const {
    return m_labelFormatter;
  }
  void setLabelFormatter(std::shared_ptr<const ChartLabelFormatter> v);

  ChartLabelingPolicy labelingPolicy() const { return m_labelingPolicy; }
  void setLabelingPolicy(ChartLabelingPolicy v);
  double majorIntervalLength() const { return m_majorIntervalLength; }
  void setMajorIntervalLength(double v);
  // Minor ticks between neighbouring major ticks.
  int minorTicksPerInterval() const { return m_minorTicksPerInterval; }
  void setMinorTicksPerInterval(int v);

  const std::optional<ChartLineStyle>& axisLineStyle() const { return m_axisLineStyle; }
  void setAxisLineStyle(const std::optional<ChartLineStyle>& v);
  const std::optional<ChartLineStyle>& majorTickLineStyle() const { return m_majorTickLineStyle; }
  void setMajorTickLineStyle(const std::optional<ChartLineStyle>& v);
  const std::optional<ChartLineStyle>& minorTickLineStyle() const { return m_minorTickLineStyle; }
  void setMinorTickLineStyle(const std::optional<ChartLineStyle>& v);
  // Tick lengths, centred across the axis line.
  double majorTickLength() const { return m_majorTickLength; }
  void setMajorTickLength(double v);
  double minorTickLength() const { return m_minorTickLength; }
  void setMinorTickLength(double v);
  // The lengths in whole points as drawn, split across the axis line: half inside the plot area,
  // the rest (with the odd point) outside it.
  int majorTickInside() const;
  int majorTickOutside() const;
  int minorTickInside() const;
  int minorTickOutside() const;
  // Grid lines across the plot area at the major ticks; none draws none.
  const std::optional<ChartLineStyle>& majorGridLineStyle() const { return m_majorGridLineStyle; }
  void setMajorGridLineStyle(const std::optional<ChartLineStyle>& v);

  // The ticks over `range` by the labeling policy; none when there would be more majors than
  // `maxMajor` (the axis' length in pixels, where the caller knows it).
  ChartTicks ticks(const ChartRange& range, int maxMajor = ChartTicks::kMaxTicks) const;
  // The label of one tick value through the formatter.
  QString labelForValue(double value) const;

 private:
  ChartCoordinate m_coordinate;
  QString m_title;
  double m_titleOffset = 30;
  std::optional<double> m_titleLocation;
  ChartTextStyle m_titleTextStyle;
  double m_labelOffset = 2;
  ChartTextStyle m_labelTextStyle;
  std::shared_ptr<const ChartLabelFormatter> m_labelFormatter;
  ChartLabelingPolicy m_labelingPolicy = ChartLabelingPolicy::FixedInterval;
  double m_majorIntervalLength = 1;
  int m_minorTicksPerInterval = 1;
  std::optional<ChartLineStyle> m_axisLineStyle = ChartLineStyle{};
  std::optional<ChartLineStyle> m_majorTickLineStyle = ChartLineStyle{};
  std::optional<ChartLineStyle> m_minorTickLineStyle = ChartLineStyle{};
  double m_majorTickLength = 5;
  double m_minorTickLength = 3;
  std::optional<ChartLineStyle> m_majorGridLineStyle;
};
