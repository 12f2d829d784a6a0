#pragma once

#include "plot/ZRK_XYPlotStyle.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The plot description: titles, series names, how x values are read, how series are styled, the
// reference date of date x values, and the point-label and legend switches. Built from values, a
// plot record (dictionary) or a KPlot block (tagged text). Absent texts are null QStrings.
class ZRK_XYPlotHeaders {
 public:
  // The empty description.
  ZRK_XYPlotHeaders() = default;
  static ZRK_XYPlotHeaders init() { return ZRK_XYPlotHeaders(); }

  // The value form. Without names the result is the empty description, titles included.
  // `graphStyles` (style dictionaries) is read only when `graphAutoFormat` is off.
  static ZRK_XYPlotHeaders initWithPlotTitle(const QString& plotTitle, const QString& xAxisTitle,
                                             const QString& yAxisTitle,
                                             const QStringList& graphNames, qint64 xValueType,
                                             const QString& dateFormat, bool graphAutoFormat,
                                             const QList<QVariantMap>& graphStyles,
                                             bool multiXValues, bool activeSymbols,
                                             bool showLegend);
  // The plot record form ("plotnames", "title", "xlabel", "ylabel", "datatype", "dataformat",
  // "multiplexvalues", "activesymbols", "showlegend", "plotstyles").
  static ZRK_XYPlotHeaders initWithPlotRecord(const QVariantMap& record);
  // The KPlot block form: values between <tag> and </tag>, tag words in any case.
  static ZRK_XYPlotHeaders initWithKPlotBlock(const QString& block);

  // Fills the word table of the text forms, once.
  void instantiatePlotTypes();
  // The word table (empty for descriptions built from values); for inspection.
  const QMap<QString, qint64>& plotTypes() const { return m_plotTypes; }

  qint64 numberOfGraphs() const { return m_graphNames.size(); }
  // The name at `index`; none outside 0 ... numberOfGraphs() - 1.
  std::optional<QString> graphName(qint64 index) const;

  const QString& plotTitle() const { return m_plotTitle; }
  const QString& xAxisTitle() const { return m_xAxisTitle; }
  const QString& yAxisTitle() const { return m_yAxisTitle; }
  const QStringList& graphNames() const { return m_graphNames; }
  // 0: x fields are date-time texts (seconds after refDate); 1: numbers.
  qint64 xValueType() const { return m_xValueType; }
  // Date pattern of the x texts; empty: recognised without a pattern; null: absent.
  const QString& dateFormat() const { return m_dateFormat; }
  // On: series styled by index; off: each by its entry in graphStyles.
  bool graphAutoFormat() const { return m_graphAutoFormat; }
  // Per-series styles by name; present when graphAutoFormat is off and there are series.
  const std::optional<QMap<QString, ZRK_XYPlotStyle>>& graphStyles() const { return m_graphStyles; }
  // The style of one series, when graphStyles holds one for it.
  std::optional<ZRK_XYPlotStyle> graphStyle(const QString& name) const;
  const std::optional<QDateTime>& refDate() const { return m_refDate; }
  // Off: field 0 is every series' x; on: series i has x in field 2i and y in field 2i+1.
  bool multiXValues() const { return m_multiXValues; }
  bool activeSymbols() const { return m_activeSymbols; }
  bool showLegend() const { return m_showLegend; }

  // The stored default style, or a new built-in one (1.75, curved, 6.0, 1.0, ellipse, no colours).
  ZRK_XYPlotStyle defaultPlotStyle() const;
  // Stores a colourless copy; none clears it, so the built-in default applies again.
  void setDefaultPlotStyle(const std::optional<ZRK_XYPlotStyle>& style);
  // The stored default style alone (none until one is set).
  const std::optional<ZRK_XYPlotStyle>& storedDefaultPlotStyle() const {
    return m_defaultPlotStyle;
  }

  void setRefDate(const std::optional<QDateTime>& date) { m_refDate = date; }
  // The reference date read from one data record: its x date, or the earliest x date of the
  // record with an x column per series.
  void setRefDateFromDataline(const QStringList& record);
  void setActiveSymbols(bool v) { m_activeSymbols = v; }
  void setShowLegend(bool v) { m_showLegend = v; }

  // Debug text of the per-series styles, each line beginning with `indent`.
  QString graphStylesDescription(const QString& indent) const;
  // Debug text of the whole description, one labelled line per field.
  QString description() const;

 private:
  qint64 plotType(const QString& word) const { return m_plotTypes.value(word, 0); }
  void setNames(const QStringList& names);

  QString m_plotTitle;
  QString m_xAxisTitle;
  QString m_yAxisTitle;
  QStringList m_graphNames;
  qint64 m_xValueType = 0;
  QString m_dateFormat;
  bool m_graphAutoFormat = false;
  std::optional<QMap<QString, ZRK_XYPlotStyle>> m_graphStyles;
  std::optional<ZRK_XYPlotStyle> m_defaultPlotStyle;
  std::optional<QDateTime> m_refDate;
  bool m_multiXValues = false;
  bool m_activeSymbols = false;
  bool m_showLegend = false;
  QMap<QString, qint64> m_plotTypes;
};
