/*
 * Pins down how a plot style is built from each of its sources: loose values, another style,
 * tagged text, dictionaries and field records. The helper lookups, by index and by word, are
 * checked first; the style tests then use the same colour and symbol words as input. Each way of
 * building a style is compared field by field, with attention to what a missing, unknown or
 * unreadable entry leaves behind. The last two tests cover the lenient reading of numbers and
 * truth values from text.
 */
#include "plot/ZRK_XYPlotStyle.h"
#include "plot/KTVHelpers.h"
#include "plot/KTVPlotUtils.h"
#include "plot/PlotText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Shape = ChartSymbolShape;

// Returns an optional so that a style without a symbol stays distinct from one whose symbol is
// present with Shape::None. Reading the shape directly would dereference an empty optional in the
// first case.
std::optional<Shape> shapeOf(const ZRK_XYPlotStyle& style) {
  if (!style.graphSymbol()) return std::nullopt;
  return style.graphSymbol()->shape;
}

// The state of a style whose name matched no entry: colours and symbol absent, numbers zero, line
// not curved. It differs from the defaults of initWithKPlotName, which are red, 1.75 thick and
// curved.
void expectEmpty(const ZRK_XYPlotStyle& style) {
  EXPECT_FALSE(style.graphColor());
  EXPECT_FALSE(style.graphSymbolColor());
  EXPECT_FALSE(style.graphSymbol());
  EXPECT_EQ(style.graphThickness(), 0);
  EXPECT_EQ(style.graphSymbolSize(), 0);
  EXPECT_EQ(style.graphSymbolAlpha(), 0);
  EXPECT_FALSE(style.curvedGraph());
}

}  // namespace

// The results follow the remainder of the index divided by twelve, which in C++ takes the sign of
// the index. So -13 leaves -1 and gives blue, but -12 leaves 0 and gives red, as 0 and 12 do. The
// smallest qint64 leaves -8, hence blue, and 1200000000011 leaves 11, hence black.
TEST(ColorByIndex, CyclesTwelveAndGivesBlueBelowZero) {
  const struct {
    qint64 index;
    ChartColor color;
  } cases[] = {
      {0, ChartColor::redColor()},
      {1, ChartColor::greenColor()},
      {2, ChartColor::blueColor()},
      {3, ChartColor::cyanColor()},
      {4, ChartColor::magentaColor()},
      {5, ChartColor::orangeColor()},
      {6, ChartColor::purpleColor()},
      {7, ChartColor::brownColor()},
      {8, ChartColor::lightGrayColor()},
      {9, ChartColor::grayColor()},
      {10, ChartColor::darkGrayColor()},
      {11, ChartColor::blackColor()},
      {12, ChartColor::redColor()},
      {13, ChartColor::greenColor()},
      {-1, ChartColor::blueColor()},
      {-12, ChartColor::redColor()},
      {-13, ChartColor::blueColor()},
      {-11, ChartColor::blueColor()},
      {1200000000011, ChartColor::blackColor()},
      {std::numeric_limits<qint64>::min(), ChartColor::blueColor()},
      {std::numeric_limits<qint64>::max(), ChartColor::brownColor()},  // remainder 7
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KTVHelpers::getColor(c.index), c.color) << c.index;
  }
}

// Symbols do not wrap round as colours do: 12 gives the ellipse, the same shape as index 2,
// instead of starting again at None.
TEST(SymbolByIndex, TableAndEllipseOutside) {
  const struct {
    qint64 index;
    Shape shape;
  } cases[] = {
      {0, Shape::None},       {1, Shape::Cross},
      {2, Shape::Ellipse},    {3, Shape::Rectangle},
      {4, Shape::Plus},       {5, Shape::Star},
      {6, Shape::Diamond},    {7, Shape::Triangle},
      {8, Shape::Pentagon},   {9, Shape::Hexagon},
      {10, Shape::Dash},      {11, Shape::Snow},
      {12, Shape::Ellipse},   {-1, Shape::Ellipse},
      {1000, Shape::Ellipse}, {std::numeric_limits<qint64>::min(), Shape::Ellipse},
  };
  for (const auto& c : cases) EXPECT_EQ(KTVHelpers::getSymbol(c.index).shape, c.shape) << c.index;
  EXPECT_EQ(KTVHelpers::noPlotSymbol().shape, Shape::None);
}

// Each word is turned into a colour and that colour back into a name, so the two lookups have to
// agree. Clear, white and yellow have words here although the cycle by index never yields them.
TEST(ColorName, FirstTableRowOrUndefined) {
  const struct {
    const char* word;
    const char* name;
  } cases[] = {
      {"clearColor", "clear"},   {"whiteColor", "white"},       {"lightGrayColor", "lightGray"},
      {"grayColor", "gray"},     {"darkGrayColor", "darkGray"}, {"blackColor", "black"},
      {"redColor", "red"},       {"greenColor", "green"},       {"blueColor", "blue"},
      {"cyanColor", "cyan"},     {"yellowColor", "yellow"},     {"magentaColor", "magenta"},
      {"orangeColor", "orange"}, {"purpleColor", "purple"},     {"brownColor", "brown"},
  };
  for (const auto& c : cases) {
    const auto color = KTVPlotUtils::colorForWord(QString::fromLatin1(c.word));
    // Ends the test on an unknown word, because the next line dereferences the optional.
    ASSERT_TRUE(color) << c.word;
    EXPECT_EQ(KTVPlotUtils::colorName(*color), QString::fromLatin1(c.name));
  }
  // A colour that equals no table entry is "undefined". Alpha counts in the comparison, so red at
  // half alpha is no longer "red".
  EXPECT_EQ(KTVPlotUtils::colorName(ChartColor(0.1, 0.2, 0.3)), "undefined");
  EXPECT_EQ(KTVPlotUtils::colorName(ChartColor::redColor().colorWithAlphaComponent(0.5)),
            "undefined");
  EXPECT_FALSE(KTVPlotUtils::colorForWord("RedColor"));  // exact, case included
  EXPECT_FALSE(KTVPlotUtils::colorForWord(""));
}

// The word passes through initWithValues, so this checks the lookup of the symbol and its
// description together. Two words, plotSymbol and noPlotSymbol, lead to the same text.
TEST(SymbolName, WordsAndDescriptions) {
  const struct {
    const char* word;
    const char* name;
  } cases[] = {
      {"plotSymbol", "No symbol"},
      {"noPlotSymbol", "No symbol"},
      {"crossPlotSymbol", "X symbol"},
      {"ellipsePlotSymbol", "Elliptical symbol"},
      {"rectanglePlotSymbol", "Rectangle symbol"},
      {"plusPlotSymbol", "Plus symbol"},
      {"starPlotSymbol", "5-point star symbol"},
      {"diamondPlotSymbol", "Diamond symbol"},
      {"trianglePlotSymbol", "Triangle symbol"},
      {"pentagonPlotSymbol", "Pentagon symbol"},
      {"hexagonPlotSymbol", "Hexagon symbol"},
      {"dashPlotSymbol", "Dash symbol"},
      {"snowPlotSymbol", "Snowflake symbol"},
  };
  for (const auto& c : cases) {
    const auto style = ZRK_XYPlotStyle::initWithValues(1, false, 1, 1, QString::fromLatin1(c.word));
    EXPECT_EQ(style.symbolName(), QString::fromLatin1(c.name)) << c.word;
  }
  // A style that was never given a symbol reads the same as one holding the None symbol, so
  // symbolName cannot be used to tell them apart.
  EXPECT_EQ(ZRK_XYPlotStyle().symbolName(), "No symbol");
  EXPECT_FALSE(KTVPlotUtils::symbolForWord("EllipsePlotSymbol"));
}

TEST(PlotStyleValues, InitResetAndColourlessCopy) {
  ZRK_XYPlotStyle style = ZRK_XYPlotStyle::initWithValues(1.75, true, 6, 1, "ellipsePlotSymbol");
  EXPECT_EQ(style.graphThickness(), 1.75);
  EXPECT_TRUE(style.curvedGraph());
  EXPECT_EQ(style.graphSymbolSize(), 6);
  EXPECT_EQ(style.graphSymbolAlpha(), 1);
  EXPECT_EQ(shapeOf(style), Shape::Ellipse);
  EXPECT_FALSE(style.graphColor());
  EXPECT_FALSE(style.graphSymbolColor());

  // The fields are, in order: name, line colour, thickness, line shape, symbol size, symbol alpha
  // and symbol word. Without an eighth field the symbol takes the line's colour, so both colours
  // are set here and their absence from the copy below means something.
  const ZRK_XYPlotStyle coloured = ZRK_XYPlotStyle::initWithDataName(
      "a", QList<QStringList>{{"a", "greenColor", "2", "curved", "4", "0.5", "starPlotSymbol"}});
  // initWithStyle takes over thickness, curve, size, alpha and symbol but neither colour. Code
  // that needs the colours too has to use an ordinary C++ copy, as is done for the reset below.
  const ZRK_XYPlotStyle copy = ZRK_XYPlotStyle::initWithStyle(coloured);
  EXPECT_EQ(copy.graphThickness(), 2);
  EXPECT_TRUE(copy.curvedGraph());
  EXPECT_EQ(copy.graphSymbolSize(), 4);
  EXPECT_EQ(copy.graphSymbolAlpha(), 0.5);
  EXPECT_EQ(shapeOf(copy), Shape::Star);
  EXPECT_FALSE(copy.graphColor());
  EXPECT_FALSE(copy.graphSymbolColor());

  // Starting from a green style shows that neither form of resetValues touches the line colour.
  ZRK_XYPlotStyle reset = coloured;
  reset.resetValues(3, false, 8, 0.25, "dashPlotSymbol");
  EXPECT_EQ(reset.graphColor(), ChartColor::greenColor());
  EXPECT_EQ(reset.graphThickness(), 3);
  EXPECT_FALSE(reset.curvedGraph());
  EXPECT_EQ(shapeOf(reset), Shape::Dash);

  // The map form does not keep old values for entries it cannot read: the size "x" becomes 0, and
  // the missing symbolalpha takes alpha from 0.25 to 0. " 2.5pt" gives 2.5, as leading blanks and
  // trailing text are ignored.
  reset.resetValues(QVariantMap{{"linename", "other"},
                                {"linecolor", "blueColor"},
                                {"linethickness", " 2.5pt"},
                                {"lineshape", "curved"},
                                {"symbolsize", "x"},
                                {"symboltype", "hexagonPlotSymbol"}});
  EXPECT_EQ(reset.graphColor(), ChartColor::greenColor());  // colours are not read
  EXPECT_EQ(reset.graphThickness(), 2.5);
  EXPECT_TRUE(reset.curvedGraph());
  EXPECT_EQ(reset.graphSymbolSize(), 0);
  EXPECT_EQ(reset.graphSymbolAlpha(), 0);
  EXPECT_EQ(shapeOf(reset), Shape::Hexagon);
}

// Settings come from a sub-block named after the series, such as <T_style>. Tags match in either
// case, as <t_STYLE> and <LineThickness> show, but values do not: "Curved" is not "curved" and
// gives a straight line, although a missing lineshape means curved.
TEST(PlotStyleKPlot, SubBlockTagsAndDefaults) {
  const struct {
    const char* name;
    const char* block;
    // An empty optional means that the style must hold no colour. One bad word can clear both:
    // pinkColor leaves the line without a colour, and with no symbolcolor tag the symbol follows
    // the line.
    std::optional<ChartColor> line, symbol;
    double thickness;
    bool curved;
    // Shape::None is what a missing symboltype gives, while an unknown word such as "blob" must
    // give no symbol at all.
    std::optional<Shape> shape;
    double size, alpha;
  } cases[] = {
      {"T", "", ChartColor::redColor(), ChartColor::redColor(), 1.75, true, Shape::None, 6, 1},
      {"T", "<T_style><linecolor>blueColor</linecolor></T_style>", ChartColor::blueColor(),
       ChartColor::blueColor(), 1.75, true, Shape::None, 6, 1},
      {"T", "<T_style><lineshape>Curved</lineshape></T_style>", ChartColor::redColor(),
       ChartColor::redColor(), 1.75, false, Shape::None, 6, 1},
      {"T",
       "<T_style><linecolor>greenColor</linecolor><symbolcolor>orangeColor</symbolcolor>"
       "</T_style>",
       ChartColor::greenColor(), ChartColor::orangeColor(), 1.75, true, Shape::None, 6, 1},
      {"T",
       "<t_STYLE>\n <LineThickness> 3 </LineThickness>\n<symboltype>crossPlotSymbol</symboltype>"
       "<symbolsize>9</symbolsize><symbolalpha>0.25</symbolalpha><lineshape>straight</lineshape>"
       "</t_style>",
       ChartColor::redColor(), ChartColor::redColor(), 3, false, Shape::Cross, 9, 0.25},
      // another series' sub-block is not this one's
      {"T", "<U_style><linecolor>blueColor</linecolor></U_style>", ChartColor::redColor(),
       ChartColor::redColor(), 1.75, true, Shape::None, 6, 1},
      // words outside the tables leave the colour or the symbol absent
      {"T", "<T_style><linecolor>pinkColor</linecolor><symboltype>blob</symboltype></T_style>",
       std::nullopt, std::nullopt, 1.75, true, std::nullopt, 6, 1},
  };
  for (const auto& c : cases) {
    const auto style = ZRK_XYPlotStyle::initWithKPlotName(c.name, QString::fromUtf8(c.block));
    // Adds the block's text to any failure in this pass of the loop, since the checks below do not
    // name their row.
    SCOPED_TRACE(c.block);
    EXPECT_EQ(style.graphColor(), c.line);
    EXPECT_EQ(style.graphSymbolColor(), c.symbol);
    EXPECT_EQ(style.graphThickness(), c.thickness);
    EXPECT_EQ(style.curvedGraph(), c.curved);
    EXPECT_EQ(shapeOf(style), c.shape);
    EXPECT_EQ(style.graphSymbolSize(), c.size);
    EXPECT_EQ(style.graphSymbolAlpha(), c.alpha);
  }
}

TEST(PlotStyleDictionary, MatchedIgnoringCase) {
  // The first entry whose name matches wins as a whole: "TempC" takes "TEMPC" with cyan, and the
  // later "tempc" must neither replace it nor add to it.
  const QList<QVariantMap> dictionaries{
      {{"linename", "Other"}, {"linecolor", "blackColor"}},
      {{"linename", "TEMPC"},
       {"linecolor", "cyanColor"},
       {"linethickness", "2"},
       {"lineshape", "curved"},
       {"symbolsize", "5"},
       {"symbolalpha", "0.5"},
       {"symboltype", "diamondPlotSymbol"}},
      {{"linename", "tempc"}, {"linecolor", "redColor"}},  // not the first match
      {{"linename", "DewPt"}, {"linecolor", "blueColor"}, {"symbolcolor", "brownColor"}},
  };
  const auto temp = ZRK_XYPlotStyle::initWithDataName("TempC", dictionaries);
  EXPECT_EQ(temp.graphColor(), ChartColor::cyanColor());
  EXPECT_EQ(temp.graphSymbolColor(), ChartColor::cyanColor());  // no "symbolcolor": the line's
  EXPECT_EQ(temp.graphThickness(), 2);
  EXPECT_TRUE(temp.curvedGraph());
  EXPECT_EQ(temp.graphSymbolSize(), 5);
  EXPECT_EQ(temp.graphSymbolAlpha(), 0.5);
  EXPECT_EQ(shapeOf(temp), Shape::Diamond);

  const auto dew = ZRK_XYPlotStyle::initWithDataName("dewpt", dictionaries);
  EXPECT_EQ(dew.graphColor(), ChartColor::blueColor());
  EXPECT_EQ(dew.graphSymbolColor(), ChartColor::brownColor());
  EXPECT_FALSE(dew.graphSymbol());  // no "symboltype"

  expectEmpty(ZRK_XYPlotStyle::initWithDataName("RelHum", dictionaries));
  // The list type is spelled out because a bare {} would fit both the dictionary and the record
  // overload.
  expectEmpty(ZRK_XYPlotStyle::initWithDataName("TempC", QList<QVariantMap>{}));
}

TEST(PlotStyleRecord, SevenAndEightFields) {
  // The optional eighth field is the symbol's own colour. A line shape other than "curved", such
  // as "line", means not curved.
  const QList<QStringList> records{
      {"TempC", "redColor", "1.5", "curved", "4", "0.75", "trianglePlotSymbol"},
      {"DEWPT", "greenColor", "2", "line", "3", "1", "plusPlotSymbol", "purpleColor"},
      {"short", "blueColor"},
  };
  const auto seven = ZRK_XYPlotStyle::initWithDataName("tempc", records);
  EXPECT_EQ(seven.graphColor(), ChartColor::redColor());
  EXPECT_EQ(seven.graphSymbolColor(), ChartColor::redColor());
  EXPECT_EQ(seven.graphThickness(), 1.5);
  EXPECT_TRUE(seven.curvedGraph());
  EXPECT_EQ(seven.graphSymbolSize(), 4);
  EXPECT_EQ(seven.graphSymbolAlpha(), 0.75);
  EXPECT_EQ(shapeOf(seven), Shape::Triangle);

  const auto eight = ZRK_XYPlotStyle::initWithDataName("DewPt", records);
  EXPECT_EQ(eight.graphColor(), ChartColor::greenColor());
  EXPECT_EQ(eight.graphSymbolColor(), ChartColor::purpleColor());
  EXPECT_FALSE(eight.curvedGraph());

  // A record that ends early is still used: its colour serves both line and symbol, the missing
  // thickness reads as 0 and the symbol is absent.
  const auto shortRecord = ZRK_XYPlotStyle::initWithDataName("short", records);
  EXPECT_EQ(shortRecord.graphColor(), ChartColor::blueColor());
  EXPECT_EQ(shortRecord.graphSymbolColor(), ChartColor::blueColor());
  EXPECT_EQ(shortRecord.graphThickness(), 0);
  EXPECT_FALSE(shortRecord.graphSymbol());

  expectEmpty(ZRK_XYPlotStyle::initWithDataName("RelHum", records));
}

TEST(PlotStyleDescription, NamesColoursAndSymbol) {
  // An empty block gives the default style, so the texts expected below are those of red, curved
  // and the None symbol.
  const auto style = ZRK_XYPlotStyle::initWithKPlotName("T", "");
  const QString text = style.description("  ");
  EXPECT_TRUE(text.contains("  line color: red\n"));
  EXPECT_TRUE(text.contains("  curved: True\n"));
  EXPECT_TRUE(text.contains("  symbol: No symbol\n"));
  EXPECT_TRUE(text.contains("  symbol color: red\n"));
  // The argument is an indent that must begin each line, not just the first. Empty parts are
  // skipped because the newline at the end of the text leaves one after the split.
  for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(line.startsWith("  "));
}

// The value is the number at the start of the text, after any blanks, or 0 if there is none.
// "-2.5e1x" stops at the x and gives -25, "1e" lacks exponent digits and gives 1, and "1,5" stops
// at the comma because only a point is a decimal mark.
TEST(PlotText, LeadingNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.75", 1.75}, {"  -2.5e1x", -25}, {"\t\n3", 3}, {".5", 0.5}, {"5.", 5}, {"abc", 0},
      {"", 0},        {"+7", 7},          {"1e", 1},    {"1,5", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(PlotText::doubleValue(c.text), c.value) << c.text;
}

// Numbers are true unless zero, and 0.5 must not be cut to 0 first. In text, blanks, a sign and
// leading zeros are passed over: " +007" reaches the 7 and is true, while "000" runs out of digits
// and is false.
TEST(PlotText, TruthValues) {
  const struct {
    QVariant value;
    bool on;
  } cases[] = {
      {QVariant(true), true},   {QVariant(false), false}, {QVariant(0), false},
      {QVariant(2), true},      {QVariant(0.5), true},    {QVariant("YES"), true},
      {QVariant("yes"), true},  {QVariant("true"), true}, {QVariant(" +007"), true},
      {QVariant("000"), false}, {QVariant("no"), false},  {QVariant("-1"), true},
      {QVariant(""), false},    {QVariant(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlotText::boolValue(c.value), c.on) << c.value.toString().toStdString();
}
