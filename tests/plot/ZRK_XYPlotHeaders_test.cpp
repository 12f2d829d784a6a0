/*
 * Checks the plot description built in three ways: from separate values, from a tagged text block
 * and from a record of keys. Each has its own defaults: a block without tags still gives titles
 * and switches, while values or a record without series names give the empty description. Series
 * styles are present only when automatic formatting is off, and are then looked up by series name.
 * Later tests change a finished description through its default style and its reference date,
 * which is taken from the fields of a data line.
 */
#include "plot/ZRK_XYPlotHeaders.h"

#include "ZoneAndLocale.h"

#include <gtest/gtest.h>

namespace {

// The texts are tested for null, not just for emptiness, because a description that was filled in
// can hold an empty text.
void expectEmptyDescription(const ZRK_XYPlotHeaders& h) {
  EXPECT_EQ(h.numberOfGraphs(), 0);
  EXPECT_TRUE(h.plotTitle().isNull());
  EXPECT_TRUE(h.xAxisTitle().isNull());
  EXPECT_TRUE(h.yAxisTitle().isNull());
  EXPECT_TRUE(h.dateFormat().isNull());
  EXPECT_EQ(h.xValueType(), 0);
  EXPECT_FALSE(h.graphAutoFormat());
  EXPECT_FALSE(h.multiXValues());
  EXPECT_FALSE(h.activeSymbols());
  EXPECT_FALSE(h.showLegend());
  EXPECT_FALSE(h.graphStyles());
  EXPECT_FALSE(h.refDate());
  EXPECT_FALSE(h.storedDefaultPlotStyle());
}

// Fixes what the callers do not vary: automatic formatting on, no styles given, symbols and legend
// on.
ZRK_XYPlotHeaders valued(const QStringList& names, qint64 type, bool multiX) {
  return ZRK_XYPlotHeaders::initWithPlotTitle("Lab", "Date_Time", "Temperature", names, type,
                                              "MM/dd/yyyy HH:mm:ss", true, {}, multiX, true, true);
}

}  // namespace

TEST(PlotHeadersValues, EmptyNamesGiveTheEmptyDescription) {
  expectEmptyDescription(ZRK_XYPlotHeaders::init());
  // Without names the other values are dropped too: type 1 and the multiple x setting read back as
  // 0 and false.
  expectEmptyDescription(valued({}, 1, true));
}

TEST(PlotHeadersValues, StoresFieldsAndStylesWhenNotAutomatic) {
  const auto auto_ = valued({"TempC", "TempF"}, 0, false);
  EXPECT_EQ(auto_.plotTitle(), "Lab");
  EXPECT_EQ(auto_.numberOfGraphs(), 2);
  EXPECT_EQ(auto_.dateFormat(), "MM/dd/yyyy HH:mm:ss");
  EXPECT_TRUE(auto_.graphAutoFormat());
  EXPECT_FALSE(auto_.graphStyles());
  EXPECT_TRUE(auto_.activeSymbols());
  EXPECT_TRUE(auto_.showLegend());
  // The word table is filled when a block or a record is read; plain values need no words looked
  // up.
  EXPECT_TRUE(auto_.plotTypes().isEmpty());

  // One style for two series: "tempc" finds TempC regardless of case, and RelHum still gets an
  // entry, so the styles number two.
  const auto styled = ZRK_XYPlotHeaders::initWithPlotTitle(
      "T", "X", "Y", {"TempC", "RelHum"}, 1, "", false,
      {{{"linename", "tempc"}, {"linecolor", "blueColor"}}}, true, false, false);
  ASSERT_TRUE(styled.graphStyles());
  EXPECT_EQ(styled.graphStyles()->size(), 2);
  EXPECT_EQ(styled.graphStyle("TempC")->graphColor(), ChartColor::blueColor());
  EXPECT_EQ(*styled.graphStyle("RelHum"), ZRK_XYPlotStyle());  // unmatched: the empty style
  EXPECT_TRUE(styled.multiXValues());
}

TEST(PlotHeadersValues, GraphNameIndexes) {
  const auto h = valued({"a", "b"}, 0, false);
  // The lowest qint64 has 32 zero low bits, so narrowing it to int would turn it into 0 and give
  // "a".
  const struct {
    qint64 index;
    std::optional<QString> name;
  } cases[] = {{-1, std::nullopt},
               {0, "a"},
               {1, "b"},
               {2, std::nullopt},
               {std::numeric_limits<qint64>::min(), std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(h.graphName(c.index), c.name) << c.index;
}

TEST(PlotHeadersKPlot, EmptyBlockDefaults) {
  const auto h = ZRK_XYPlotHeaders::initWithKPlotBlock("");
  EXPECT_EQ(h.plotTitle(), "Plot");
  EXPECT_EQ(h.xAxisTitle(), "X Axis");
  EXPECT_EQ(h.yAxisTitle(), "Y Axis");
  EXPECT_EQ(h.numberOfGraphs(), 0);
  // Type 1 is numeric. The date format therefore stays null, not empty.
  EXPECT_EQ(h.xValueType(), 1);
  EXPECT_TRUE(h.graphAutoFormat());
  EXPECT_TRUE(h.multiXValues());
  EXPECT_TRUE(h.activeSymbols());
  EXPECT_TRUE(h.showLegend());
  EXPECT_TRUE(h.dateFormat().isNull());
  EXPECT_EQ(h.plotTypes().size(), 10);
}

TEST(PlotHeadersKPlot, TagsAndWords) {
  // Tag names ignore case and their values are trimmed, but the words are matched exactly. An
  // unknown word counts as 0: "Numeric" gives type 0 and "bogus" hides the legend. An empty tag
  // leaves the default, so symbols stay on.
  const struct {
    const char* block;
    qint64 type;
    bool autoFormat, multiX, active, legend;
    const char* dateFormat;  // nullptr: absent
  } cases[] = {
      {"<datatype>date_time</datatype>", 0, true, true, true, true, ""},
      {"<DataType> date_time </DATATYPE><dataformat>yyyy</dataformat>", 0, true, true, true, true,
       "yyyy"},
      {"<datatype>Numeric</datatype>", 0, true, true, true, true, ""},  // words keep their case
      {"<datatype>numeric</datatype><dataformat>yyyy</dataformat>", 1, true, true, true, true,
       nullptr},
      {"<plotstyles>kMultiYStyle</plotstyles><multiplexvalues>kSingleXStyle</multiplexvalues>"
       "<activesymbols>kInActiveSymbols</activesymbols><showlegend>kHideLegend</showlegend>",
       1, false, false, false, false, nullptr},
      {"<showlegend>bogus</showlegend><activesymbols></activesymbols>", 1, true, true, true, false,
       nullptr},
      // one table: a word meant for another tag is taken with its value
      {"<plotstyles>kShowLegend</plotstyles><multiplexvalues>numeric</multiplexvalues>", 1, false,
       true, true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    const auto h = ZRK_XYPlotHeaders::initWithKPlotBlock(QString::fromUtf8(c.block));
    EXPECT_EQ(h.xValueType(), c.type);
    EXPECT_EQ(h.graphAutoFormat(), c.autoFormat);
    EXPECT_EQ(h.multiXValues(), c.multiX);
    EXPECT_EQ(h.activeSymbols(), c.active);
    EXPECT_EQ(h.showLegend(), c.legend);
    if (c.dateFormat) {
      EXPECT_EQ(h.dateFormat(), QString::fromUtf8(c.dateFormat));
      // Qt compares a null string equal to an empty one, so the line above would also pass for an
      // absent format. A date type without a format tag must give an empty text that is not null.
      EXPECT_FALSE(h.dateFormat().isNull());
    } else {
      EXPECT_TRUE(h.dateFormat().isNull());
    }
  }
}

TEST(PlotHeadersKPlot, NamesAndPerSeriesStyles) {
  // Text outside the tags is ignored. A series' own style stands in a block named after the series
  // with _style added, and kMultiYStyle switches these styles on.
  const auto h = ZRK_XYPlotHeaders::initWithKPlotBlock(
      "junk <Title>\tMy\nPlot </title> more <plotnames>\n  TempC \n\n   \nRelHum%\n</plotnames>"
      "<plotstyles>kMultiYStyle</plotstyles>"
      "<TempC_style><linecolor>greenColor</linecolor></TempC_style>");
  // The tab and the line break are removed without leaving a space, and the blank at the end is
  // trimmed.
  EXPECT_EQ(h.plotTitle(), "MyPlot");
  // Each line is one name, trimmed; lines that are empty or blank give no series.
  EXPECT_EQ(h.graphNames(), QStringList({"TempC", "RelHum%"}));
  ASSERT_TRUE(h.graphStyles());
  EXPECT_EQ(h.graphStyle("TempC")->graphColor(), ChartColor::greenColor());
  const auto dflt = *h.graphStyle("RelHum%");  // no sub-block: the sub-block defaults
  // Not the same as defaultPlotStyle(), which has no colour and an ellipse as its symbol.
  EXPECT_EQ(dflt.graphColor(), ChartColor::redColor());
  EXPECT_EQ(dflt.graphThickness(), 1.75);
  EXPECT_TRUE(dflt.curvedGraph());
  EXPECT_EQ(dflt.graphSymbol()->shape, ChartSymbolShape::None);
}

TEST(PlotHeadersRecord, KeysAndStyleCounts) {
  const QVariantList twoStyles{QVariantMap{{"linename", "a"}, {"linecolor", "blueColor"}},
                               QVariantMap{{"linename", "b"}, {"linecolor", "greenColor"}}};
  // Styles are taken only when there are as many as names: one for two names, or two for one,
  // leaves formatting automatic. Keys left out mean type 0 and switches off, where a block would
  // turn them on. Switches accept a bool, a text or a number: "NO" is off, "1" and 3 are on.
  const struct {
    QVariantMap record;
    qint64 type;
    bool autoFormat, active, legend, multiX;
  } cases[] = {
      {{{"plotnames", QStringList{"a", "b"}}}, 0, true, false, false, false},
      {{{"plotnames", QStringList{"a", "b"}}, {"plotstyles", twoStyles.mid(0, 1)}},
       0,
       true,
       false,
       false,
       false},
      {{{"plotnames", QStringList{"a", "b"}}, {"plotstyles", twoStyles}},
       0,
       false,
       false,
       false,
       false},
      {{{"plotnames", QStringList{"a"}}, {"plotstyles", twoStyles}}, 0, true, false, false, false},
      {{{"plotnames", QStringList{"a"}},
        {"datatype", "numeric"},
        {"activesymbols", true},
        {"showlegend", "NO"},
        {"multiplexvalues", "1"}},
       1,
       true,
       true,
       false,
       true},
      {{{"plotnames", QStringList{"a"}}, {"datatype", "Numeric"}, {"showlegend", 3}},
       0,
       true,
       false,
       true,
       false},
  };
  for (const auto& c : cases) {
    const auto h = ZRK_XYPlotHeaders::initWithPlotRecord(c.record);
    EXPECT_EQ(h.xValueType(), c.type);
    EXPECT_EQ(h.graphAutoFormat(), c.autoFormat);
    // Styles exist exactly when formatting is not automatic.
    EXPECT_EQ(bool(h.graphStyles()), !c.autoFormat);
    EXPECT_EQ(h.activeSymbols(), c.active);
    EXPECT_EQ(h.showLegend(), c.legend);
    EXPECT_EQ(h.multiXValues(), c.multiX);
    EXPECT_EQ(h.plotTypes().size(), 10);
  }
  const auto styled = ZRK_XYPlotHeaders::initWithPlotRecord(
      {{"plotnames", QStringList{"a", "b"}}, {"plotstyles", twoStyles}, {"title", "T"}});
  EXPECT_EQ(styled.graphStyle("b")->graphColor(), ChartColor::greenColor());
  EXPECT_EQ(styled.plotTitle(), "T");
  EXPECT_TRUE(styled.xAxisTitle().isNull());

  // A title alone does not make a description: a missing list of names and an empty one both
  // discard it.
  expectEmptyDescription(ZRK_XYPlotHeaders::initWithPlotRecord({{"title", "T"}}));
  expectEmptyDescription(
      ZRK_XYPlotHeaders::initWithPlotRecord({{"plotnames", QStringList{}}, {"title", "T"}}));
}

TEST(PlotHeadersWords, SecondFillLeavesTheTable) {
  auto h = ZRK_XYPlotHeaders::initWithKPlotBlock("");
  const auto before = h.plotTypes();
  // Reading the block has already filled the table, so a second call must neither add words nor
  // change values.
  h.instantiatePlotTypes();
  EXPECT_EQ(h.plotTypes(), before);
  EXPECT_EQ(before.value("kActiveSymbols"), 1);
  EXPECT_EQ(before.value("kHideLegend"), 0);
  EXPECT_EQ(before.value("kMultiXStyle"), 1);
}

TEST(PlotHeadersDefaultStyle, BuiltInStoredAndCleared) {
  auto h = valued({"a"}, 0, false);
  // Captures h by reference, so each call checks the style as it stands then, after a change or a
  // reset.
  auto expectBuiltIn = [&h] {
    const auto s = h.defaultPlotStyle();
    EXPECT_EQ(s.graphThickness(), 1.75);
    EXPECT_TRUE(s.curvedGraph());
    EXPECT_EQ(s.graphSymbolSize(), 6.0);
    EXPECT_EQ(s.graphSymbolAlpha(), 1.0);
    EXPECT_EQ(s.graphSymbol()->shape, ChartSymbolShape::Ellipse);
    EXPECT_FALSE(s.graphColor());
    EXPECT_FALSE(s.graphSymbolColor());
  };
  expectBuiltIn();
  auto copy = h.defaultPlotStyle();
  copy.setGraphThickness(9);
  expectBuiltIn();  // a returned copy changes nothing

  const auto coloured = ZRK_XYPlotStyle::initWithDataName(
      "x", QList<QStringList>{{"x", "redColor", "3", "line", "2", "0.5", "starPlotSymbol"}});
  // Only the line and symbol settings come back from a stored default: "redColor" goes in, but
  // both colours read as absent, so the default imposes none on a series.
  h.setDefaultPlotStyle(coloured);
  const auto stored = h.defaultPlotStyle();
  EXPECT_EQ(stored.graphThickness(), 3);
  EXPECT_FALSE(stored.curvedGraph());
  EXPECT_EQ(stored.graphSymbol()->shape, ChartSymbolShape::Star);
  EXPECT_FALSE(stored.graphColor());
  EXPECT_FALSE(stored.graphSymbolColor());

  // Storing nothing clears the stored style and brings the built-in one back.
  h.setDefaultPlotStyle(std::nullopt);
  expectBuiltIn();
}

TEST(PlotHeadersRefDate, FromDataline) {
  useZoneAndLocale("Europe/Berlin", "en_US");
  const QString pattern = "MM/dd/yyyy HH:mm:ss";
  auto make = [&](qint64 type, bool multiX) {
    return ZRK_XYPlotHeaders::initWithPlotTitle("", "", "", {"a", "b", "c"}, type, pattern, true,
                                                {}, multiX, false, false);
  };
  // Field 1 holds an earlier date than field 0, which shows that a single x column reads field 0
  // and does not search for the earliest. With an x column for each series the dates stand in
  // fields 0, 2 and 4, and the earliest, 2 June in field 4, wins.
  const QStringList line{"06/04/2019 10:00:00", "06/03/2019 09:00:00",
                         "06/05/2019 08:00:00", "1",
                         "06/02/2019 07:00:00", "2"};
  auto numeric = make(1, false);
  // A date set beforehand shows that a numeric x axis clears the reference date and does not
  // merely leave it alone.
  numeric.setRefDate(local(2000, 1, 1));
  numeric.setRefDateFromDataline(line);
  EXPECT_FALSE(numeric.refDate());

  auto single = make(0, false);
  single.setRefDateFromDataline(line);
  EXPECT_EQ(single.refDate(), local(2019, 6, 4, 10));
  // The date in field 1 is no substitute: an unreadable field 0 clears the date found by the
  // previous call.
  single.setRefDateFromDataline({"not a date", "06/04/2019 10:00:00"});
  EXPECT_FALSE(single.refDate());

  auto multi = make(0, true);
  multi.setRefDateFromDataline(line);  // fields 0, 2, 4
  EXPECT_EQ(multi.refDate(), local(2019, 6, 2, 7));
  multi.setRefDateFromDataline({"06/04/2019 10:00:00", "1", "garbage", "2", "06/03/2019 10:00:00"});
  EXPECT_EQ(multi.refDate(), local(2019, 6, 3, 10));  // an undated field is skipped
  // An empty line clears the date as well, so nothing of the previous line remains.
  multi.setRefDateFromDataline({});
  EXPECT_FALSE(multi.refDate());
}

TEST(PlotHeadersDescription, LabelledLines) {
  auto h = ZRK_XYPlotHeaders::initWithKPlotBlock(
      "<plotnames>a\nb</plotnames><plotstyles>kMultiYStyle</plotstyles>");
  const QString text = h.description();
  EXPECT_TRUE(text.contains("plot title: Plot\n"));
  EXPECT_TRUE(text.contains("number of graphs: 2\n"));
  EXPECT_TRUE(text.contains("auto format: False\n"));
  EXPECT_TRUE(text.contains("show legend: True\n"));
  // The given prefix opens the text, followed by the first series' name.
  EXPECT_TRUE(h.graphStylesDescription(">").startsWith(">a\n"));
  // A description built without arguments has no styles and says so in a single line.
  EXPECT_EQ(ZRK_XYPlotHeaders().graphStylesDescription(">"), ">graph styles: undefined\n");
}
