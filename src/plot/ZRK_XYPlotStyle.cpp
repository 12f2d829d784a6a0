/*
 * Reads the drawing style of one series from loose values, a tagged sub-block, a dictionary or a
 * row of fields. Each reader starts from an empty style and fills it, turning colour and symbol
 * words into chart values through KTVPlotUtils and number texts into numbers through PlotText.
 * Thickness, shape and symbol attributes can also be reset afterwards without touching the
 * colours, and the value and dictionary readers are built on those resets.
 */
#include "plot/ZRK_XYPlotStyle.h"

#include "ext/Records.h"
#include "ext/Text.h"
#include "plot/KTVPlotUtils.h"
#include "plot/PlotText.h"

namespace {

QString text(const QVariantMap& dictionary, const QString& key) {
  return dictionary.value(key).toString();
}

QString colorText(const std::optional<ChartColor>& color) {
  return color ? KTVPlotUtils::colorName(*color) : QStringLiteral("none");
}

}  // namespace

ZRK_XYPlotStyle ZRK_XYPlotStyle::initWithValues(double thickness, bool curved, double symsize,
                                                double symalpha, const QString& symid) {
  ZRK_XYPlotStyle style;
  style.resetValues(thickness, curved, symsize, symalpha, symid);
  return style;
}

// The two colours are the only attributes not copied; ZRK_XYPlotHeaders::setDefaultPlotStyle
// relies on that to store a default without colours.
ZRK_XYPlotStyle ZRK_XYPlotStyle::initWithStyle(const ZRK_XYPlotStyle& other) {
  ZRK_XYPlotStyle style;
  style.m_graphThickness = other.m_graphThickness;
  style.m_curvedGraph = other.m_curvedGraph;
  style.m_graphSymbolSize = other.m_graphSymbolSize;
  style.m_graphSymbolAlpha = other.m_graphSymbolAlpha;
  style.m_graphSymbol = other.m_graphSymbol;
  return style;
}

ZRK_XYPlotStyle ZRK_XYPlotStyle::initWithKPlotName(const QString& name, const QString& block) {
  // The series' own sub-block is cut out first and the tags are searched in it alone, since every
  // series uses the same tag words and a search of the whole block could return another series'
  // value.
  const QString sub = KTStrLib::stringBetweenTags(name + QStringLiteral("_style"), block,
                                                  std::nullopt, kTrimBoth, QString(""));
  auto tag = [&sub](const char* t, const QString& dflt) {
    return KTStrLib::stringBetweenTags(QString::fromLatin1(t), sub, dflt);
  };
  ZRK_XYPlotStyle style;
  // Kept as a word because it is also the default for symbolcolor below: a sub-block with only a
  // linecolor colours line and symbols alike, and one with neither tag gets redColor for both.
  const QString lineColor = tag("linecolor", QStringLiteral("redColor"));
  style.m_graphColor = KTVPlotUtils::colorForWord(lineColor);
  style.m_graphThickness = PlotText::doubleValue(tag("linethickness", QStringLiteral("1.75")));
  // The comparison is exact: a missing tag means curved through the default, but any other word,
  // Curved included, gives straight lines.
  style.m_curvedGraph = tag("lineshape", QStringLiteral("curved")) == u"curved";
  style.m_graphSymbolSize = PlotText::doubleValue(tag("symbolsize", QStringLiteral("6.0")));
  style.m_graphSymbolAlpha = PlotText::doubleValue(tag("symbolalpha", QStringLiteral("1.0")));
  style.m_graphSymbol =
      KTVPlotUtils::symbolForWord(tag("symboltype", QStringLiteral("noPlotSymbol")));
  style.m_graphSymbolColor = KTVPlotUtils::colorForWord(tag("symbolcolor", lineColor));
  return style;
}

ZRK_XYPlotStyle ZRK_XYPlotStyle::initWithDataName(const QString& name,
                                                  const QList<QVariantMap>& fromDictionaryArray) {
  const std::optional<QVariantMap> found = KTStrLib::dictionaryContainingField(
      fromDictionaryArray, name, QStringLiteral("linename"), false);
  if (!found) return ZRK_XYPlotStyle();
  ZRK_XYPlotStyle style;
  style.resetValues(*found);
  style.m_graphColor = KTVPlotUtils::colorForWord(text(*found, QStringLiteral("linecolor")));
  // Presence of the key decides, not its content: a symbolcolor with an unknown word leaves the
  // symbols without a colour instead of falling back to linecolor.
  const QString symbolKey = KTVStrLib::containsKey(*found, QStringLiteral("symbolcolor"))
                                ? QStringLiteral("symbolcolor")
                                : QStringLiteral("linecolor");
  style.m_graphSymbolColor = KTVPlotUtils::colorForWord(text(*found, symbolKey));
  return style;
}

ZRK_XYPlotStyle ZRK_XYPlotStyle::initWithDataName(const QString& name,
                                                  const QList<QStringList>& fromArray) {
  qint64 index = -1;
  if (!KTStrLib::databaseContainsField(fromArray, name, 0, false, index) || index < 0) {
    return ZRK_XYPlotStyle();
  }
  const QStringList& record = fromArray[index];
  auto field = [&record](qint64 i) { return KTStrLib::recordField(record, i); };
  ZRK_XYPlotStyle style;
  // The fields after the name are line colour, thickness, shape, symbol size, symbol opacity,
  // symbol word and, optionally, symbol colour.
  style.m_graphColor = KTVPlotUtils::colorForWord(field(1));
  style.m_graphThickness = PlotText::doubleValue(field(2));
  style.m_curvedGraph = field(3) == u"curved";
  style.m_graphSymbolSize = PlotText::doubleValue(field(4));
  style.m_graphSymbolAlpha = PlotText::doubleValue(field(5));
  style.m_graphSymbol = KTVPlotUtils::symbolForWord(field(6));
  // Seven fields, 0 to 6, make a row without a symbol colour, which then takes the line colour;
  // from eight on, field 7 decides.
  style.m_graphSymbolColor = KTVPlotUtils::colorForWord(record.size() >= 8 ? field(7) : field(1));
  return style;
}

void ZRK_XYPlotStyle::resetValues(double thickness, bool curved, double symsize, double symalpha,
                                  const QString& symid) {
  m_graphThickness = thickness;
  m_curvedGraph = curved;
  m_graphSymbolSize = symsize;
  m_graphSymbolAlpha = symalpha;
  m_graphSymbol = KTVPlotUtils::symbolForWord(symid);
}

void ZRK_XYPlotStyle::resetValues(const QVariantMap& d) {
  m_graphThickness = PlotText::doubleValue(text(d, QStringLiteral("linethickness")));
  // No default applies here, unlike the tagged form: a dictionary without lineshape gives straight
  // lines.
  m_curvedGraph = text(d, QStringLiteral("lineshape")) == u"curved";
  m_graphSymbolSize = PlotText::doubleValue(text(d, QStringLiteral("symbolsize")));
  m_graphSymbolAlpha = PlotText::doubleValue(text(d, QStringLiteral("symbolalpha")));
  m_graphSymbol = KTVPlotUtils::symbolForWord(text(d, QStringLiteral("symboltype")));
}

QString ZRK_XYPlotStyle::symbolName() const { return KTVPlotUtils::symbolName(m_graphSymbol); }

QString ZRK_XYPlotStyle::description(const QString& indent) const {
  QString out;
  out += indent + QStringLiteral("line color: ") + colorText(m_graphColor) + u'\n';
  out += indent + QStringLiteral("line thickness: ") + QString::number(m_graphThickness) + u'\n';
  out += indent + QStringLiteral("curved: ") +
         (m_curvedGraph ? QStringLiteral("True") : QStringLiteral("False")) + u'\n';
  out += indent + QStringLiteral("symbol: ") + symbolName() + u'\n';
  out += indent + QStringLiteral("symbol size: ") + QString::number(m_graphSymbolSize) + u'\n';
  out += indent + QStringLiteral("symbol color: ") + colorText(m_graphSymbolColor) + u'\n';
  return out;
}
