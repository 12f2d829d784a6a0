#pragma once

#include "chart/ChartColor.h"
#include "chart/ChartPlotSymbol.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// How one series is drawn: line colour and thickness, straight or curved, and the point symbol
// with its size, fill opacity and colour.
//
// A colour word or symbol word outside its table, or one that is missing or empty where no default
// applies, leaves that colour or the symbol absent: the series is then drawn as a style without
// that colour or without symbols would be.
class ZRK_XYPlotStyle {
 public:
  // The empty style: no colours, no symbol, every number 0, a straight line.
  ZRK_XYPlotStyle() = default;

  // A style without colours.
  static ZRK_XYPlotStyle initWithValues(double thickness, bool curved, double symsize,
                                        double symalpha, const QString& symid);
  // A colourless copy of `style`.
  static ZRK_XYPlotStyle initWithStyle(const ZRK_XYPlotStyle& style);
  // The style of the sub-block "<name>_style" of a KPlot block, with the sub-block defaults.
  static ZRK_XYPlotStyle initWithKPlotName(const QString& name, const QString& block);
  // The style of the first style dictionary whose "linename" equals `name` ignoring case, or the
  // empty style.
  static ZRK_XYPlotStyle initWithDataName(const QString& name,
                                          const QList<QVariantMap>& fromDictionaryArray);
  // The style of the first style record whose field 0 equals `name` ignoring case, or the empty
  // style.
  static ZRK_XYPlotStyle initWithDataName(const QString& name, const QList<QStringList>& fromArray);

  // Sets thickness, curved flag, symbol size, symbol alpha and the symbol of the word; the colours
  // stay.
  void resetValues(double thickness, bool curved, double symsize, double symalpha,
                   const QString& symid);
  // The same from a style dictionary; "linename" and the colours are not read.
  void resetValues(const QVariantMap& dictionary);

  // The description text of the symbol ("No symbol" without one).
  QString symbolName() const;
  // Debug text, one line per item, each beginning with `indent`.
  QString description(const QString& indent) const;

  const std::optional<ChartColor>& graphColor() const { return m_graphColor; }
  const std::optional<ChartPlotSymbol>& graphSymbol() const { return m_graphSymbol; }
  double graphThickness() const { return m_graphThickness; }
  bool curvedGraph() const { return m_curvedGraph; }
  double graphSymbolSize() const { return m_graphSymbolSize; }
  double graphSymbolAlpha() const { return m_graphSymbolAlpha; }
  const std::optional<ChartColor>& graphSymbolColor() const { return m_graphSymbolColor; }

  void setGraphThickness(double v) { m_graphThickness = v; }
  void setCurvedGraph(bool v) { m_curvedGraph = v; }
  void setGraphSymbolSize(double v) { m_graphSymbolSize = v; }
  void setGraphSymbolAlpha(double v) { m_graphSymbolAlpha = v; }

  bool operator==(const ZRK_XYPlotStyle&) const = default;

 private:
  std::optional<ChartColor> m_graphColor;
  std::optional<ChartPlotSymbol> m_graphSymbol;
  double m_graphThickness = 0;
  bool m_curvedGraph = false;
  double m_graphSymbolSize = 0;
  double m_graphSymbolAlpha = 0;
  std::optional<ChartColor> m_graphSymbolColor;
};
