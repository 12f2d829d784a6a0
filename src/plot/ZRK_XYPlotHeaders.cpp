/*
 * Turns loose values, a record dictionary or a tagged text block into the description of an XY
 * plot. The two text forms must fill the word table first, because plotType translates their words
 * through it and an empty table yields 0 for every word. When series are styled individually, each
 * name is looked up through ZRK_XYPlotStyle and the result is kept in a map by name. The reference
 * date comes from none of these inputs: it is set later from a data record, using the x value
 * type, date format and column layout.
 */
#include "plot/ZRK_XYPlotHeaders.h"

#include "ext/Dates.h"
#include "ext/Records.h"
#include "ext/Text.h"
#include "plot/PlotText.h"

namespace {

QString flag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// A value that cannot be read as a list gives an empty list, and an item that is no dictionary
// becomes an empty one but still counts, which matters to the size comparison in
// initWithPlotRecord.
QList<QVariantMap> dictionaries(const QVariant& value) {
  QList<QVariantMap> list;
  for (const QVariant& item : value.toList()) list << item.toMap();
  return list;
}

}  // namespace

ZRK_XYPlotHeaders ZRK_XYPlotHeaders::initWithPlotTitle(
    const QString& plotTitle, const QString& xAxisTitle, const QString& yAxisTitle,
    const QStringList& graphNames, qint64 xValueType, const QString& dateFormat,
    bool graphAutoFormat, const QList<QVariantMap>& graphStyles, bool multiXValues,
    bool activeSymbols, bool showLegend) {
  ZRK_XYPlotHeaders h;
  if (graphNames.isEmpty()) return h;
  h.m_plotTitle = plotTitle;
  h.m_xAxisTitle = xAxisTitle;
  h.m_yAxisTitle = yAxisTitle;
  h.m_graphNames = graphNames;
  h.m_xValueType = xValueType;
  h.m_dateFormat = dateFormat;
  h.m_graphAutoFormat = graphAutoFormat;
  // With auto format on, the map stays absent rather than empty. Otherwise a name without a
  // matching dictionary still gets an entry, holding the empty style, and a repeated name ends up
  // as one entry.
  if (!graphAutoFormat) {
    QMap<QString, ZRK_XYPlotStyle> styles;
    for (const QString& name : graphNames) {
      styles.insert(name, ZRK_XYPlotStyle::initWithDataName(name, graphStyles));
    }
    h.m_graphStyles = styles;
  }
  h.m_multiXValues = multiXValues;
  h.m_activeSymbols = activeSymbols;
  h.m_showLegend = showLegend;
  return h;
}

ZRK_XYPlotHeaders ZRK_XYPlotHeaders::initWithPlotRecord(const QVariantMap& record) {
  const QStringList names = record.value(QStringLiteral("plotnames")).toStringList();
  if (names.isEmpty()) return ZRK_XYPlotHeaders();
  ZRK_XYPlotHeaders h;
  h.instantiatePlotTypes();
  auto text = [&record](const char* key) {
    return record.value(QString::fromLatin1(key)).toString();
  };
  auto truth = [&record](const char* key) {
    return PlotText::boolValue(record.value(QString::fromLatin1(key)));
  };
  h.m_graphNames = names;
  h.m_plotTitle = text("title");
  h.m_xAxisTitle = text("xlabel");
  h.m_yAxisTitle = text("ylabel");
  // A missing or unknown word yields 0, so such a record is read as having date-time x values.
  h.m_xValueType = h.plotType(text("datatype"));
  h.m_dateFormat = text("dataformat");
  h.m_multiXValues = truth("multiplexvalues");
  h.m_activeSymbols = truth("activesymbols");
  h.m_showLegend = truth("showlegend");
  const QList<QVariantMap> styles = dictionaries(record.value(QStringLiteral("plotstyles")));
  // The dictionaries are used only when there are as many as names, by count alone: three names
  // with two dictionaries switch auto format on and the dictionaries are ignored.
  h.m_graphAutoFormat = styles.size() != names.size();
  if (!h.m_graphAutoFormat) {
    QMap<QString, ZRK_XYPlotStyle> map;
    for (const QString& name : names) {
      map.insert(name, ZRK_XYPlotStyle::initWithDataName(name, styles));
    }
    h.m_graphStyles = map;
  }
  return h;
}

ZRK_XYPlotHeaders ZRK_XYPlotHeaders::initWithKPlotBlock(const QString& block) {
  ZRK_XYPlotHeaders h;
  h.instantiatePlotTypes();
  auto tag = [&block](const char* t, const char* dflt) {
    return KTStrLib::stringBetweenTags(QString::fromLatin1(t), block, QString::fromLatin1(dflt));
  };
  h.m_plotTitle = tag("title", "Plot");
  h.m_xAxisTitle = tag("xlabel", "X Axis");
  h.m_yAxisTitle = tag("ylabel", "Y Axis");
  const QString names = KTStrLib::stringBetweenTags(QStringLiteral("plotnames"), block,
                                                    std::nullopt, kTrimBoth, QString(""));
  // The position of a name in this list is its series index, and with separate x columns it also
  // fixes which fields belong to it, so empty entries are removed before the list is stored.
  QStringList list = KTStrLib::allocRecord(names, QStringLiteral("\n"), true);
  KTStrLib::removeEmptyFieldsFromRecord(list);
  h.m_graphNames = list;
  h.m_xValueType = h.plotType(tag("datatype", "numeric"));
  // An absent tag takes the default word given here, but a word outside the table, or one in
  // another letter case, counts as 0. Without a showlegend tag the legend is therefore shown, as
  // kShowLegend gives 1, while the word yes gives 0 and hides it.
  h.m_graphAutoFormat = h.plotType(tag("plotstyles", "kSingleYStyle")) == 0;
  h.m_multiXValues = h.plotType(tag("multiplexvalues", "kMultiXStyle")) == 1;
  h.m_activeSymbols = h.plotType(tag("activesymbols", "kActiveSymbols")) != 0;
  h.m_showLegend = h.plotType(tag("showlegend", "kShowLegend")) != 0;
  if (!h.m_graphAutoFormat && !h.m_graphNames.isEmpty()) {
    QMap<QString, ZRK_XYPlotStyle> map;
    for (const QString& name : h.m_graphNames) {
      map.insert(name, ZRK_XYPlotStyle::initWithKPlotName(name, block));
    }
    h.m_graphStyles = map;
  }
  // Numeric x values need no pattern, so the format stays null for them even when the block has a
  // dataformat tag.
  if (h.m_xValueType == 0) h.m_dateFormat = tag("dataformat", "");
  return h;
}

void ZRK_XYPlotHeaders::instantiatePlotTypes() {
  if (m_plotTypes.size() >= 2) return;
  m_plotTypes = {
      {QStringLiteral("date_time"), 0},      {QStringLiteral("numeric"), 1},
      {QStringLiteral("kSingleYStyle"), 0},  {QStringLiteral("kMultiYStyle"), 1},
      {QStringLiteral("kSingleXStyle"), 0},  {QStringLiteral("kMultiXStyle"), 1},
      {QStringLiteral("kActiveSymbols"), 1}, {QStringLiteral("kInActiveSymbols"), 0},
      {QStringLiteral("kShowLegend"), 1},    {QStringLiteral("kHideLegend"), 0},
  };
}

std::optional<QString> ZRK_XYPlotHeaders::graphName(qint64 index) const {
  if (index < 0 || index >= numberOfGraphs()) return std::nullopt;
  return m_graphNames[index];
}

std::optional<ZRK_XYPlotStyle> ZRK_XYPlotHeaders::graphStyle(const QString& name) const {
  // QMap::value would return an empty style for an unknown name, so the name is tested first to
  // tell that case from a stored empty style.
  if (!m_graphStyles || !m_graphStyles->contains(name)) return std::nullopt;
  return m_graphStyles->value(name);
}

ZRK_XYPlotStyle ZRK_XYPlotHeaders::defaultPlotStyle() const {
  if (m_defaultPlotStyle) return *m_defaultPlotStyle;
  return ZRK_XYPlotStyle::initWithValues(1.75, true, 6.0, 1.0, QStringLiteral("ellipsePlotSymbol"));
}

void ZRK_XYPlotHeaders::setDefaultPlotStyle(const std::optional<ZRK_XYPlotStyle>& style) {
  if (style) {
    m_defaultPlotStyle = ZRK_XYPlotStyle::initWithStyle(*style);
  } else {
    m_defaultPlotStyle.reset();
  }
}

// With an x column per series, an x field that yields no date is skipped: the reference date is
// the earliest of the dates the record does hold, whatever stands before or after the undated one.
void ZRK_XYPlotHeaders::setRefDateFromDataline(const QStringList& record) {
  // Cleared first, so that numeric x values or a record without a readable date leave no date from
  // an earlier record behind.
  m_refDate.reset();
  if (m_xValueType == 1) return;
  if (!m_multiXValues) {
    m_refDate = KTStrLib::dateFromStringFormat(KTStrLib::recordField(record, 0), m_dateFormat);
    return;
  }
  // Only the even fields are x values: in a record of six fields, 0, 2 and 4 are parsed and the y
  // values in 1, 3 and 5 are passed over.
  for (qsizetype i = 0; i < record.size(); i += 2) {
    const std::optional<QDateTime> date = KTStrLib::dateFromStringFormat(record[i], m_dateFormat);
    if (date && (!m_refDate || *date < *m_refDate)) m_refDate = date;
  }
}

QString ZRK_XYPlotHeaders::graphStylesDescription(const QString& indent) const {
  if (!m_graphStyles) return indent + QStringLiteral("graph styles: undefined\n");
  QString out;
  for (const QString& name : m_graphNames) {
    if (!m_graphStyles->contains(name)) continue;
    out += indent + name + u'\n';
    out += m_graphStyles->value(name).description(indent + QStringLiteral("    "));
  }
  return out;
}

QString ZRK_XYPlotHeaders::description() const {
  QString out;
  auto line = [&out](const QString& label, const QString& value) {
    out += label + QStringLiteral(": ") + value + u'\n';
  };
  line(QStringLiteral("plot title"), m_plotTitle);
  line(QStringLiteral("number of graphs"), QString::number(numberOfGraphs()));
  line(QStringLiteral("x axis title"), m_xAxisTitle);
  line(QStringLiteral("y axis title"), m_yAxisTitle);
  line(QStringLiteral("date format"), m_dateFormat);
  line(QStringLiteral("x value type"), QString::number(m_xValueType));
  line(QStringLiteral("auto format"), flag(m_graphAutoFormat));
  line(QStringLiteral("multiple x values"), flag(m_multiXValues));
  if (m_refDate) line(QStringLiteral("reference date"), m_refDate->toString(Qt::ISODate));
  line(QStringLiteral("graph names"), m_graphNames.join(QStringLiteral(", ")));
  out += QStringLiteral("graph styles:\n") + graphStylesDescription(QStringLiteral("    "));
  line(QStringLiteral("active symbols"), flag(m_activeSymbols));
  line(QStringLiteral("show legend"), flag(m_showLegend));
  if (m_defaultPlotStyle) {
    out += QStringLiteral("default plot style:\n") +
           m_defaultPlotStyle->description(QStringLiteral("    "));
  } else {
    line(QStringLiteral("default plot style"), QStringLiteral("built in"));
  }
  return out;
}
