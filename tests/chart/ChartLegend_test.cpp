/*
 * Checks a chart's legend: where its frame lands, how entries fall into rows and columns, which
 * entry a point hits and how a swatch is painted. Geometry is y-upward, so a QRectF's topLeft() is
 * the lower left corner and bottom() gives the upper edge. The legend's own layout measures
 * entries from the legend's corner, while the graph's layout places the frame in the chart; a test
 * adds the frame's topLeft() to an entry to get chart coordinates. A layout is a snapshot, so
 * setters must come before the layout() call that should show them.
 */
#include "chart/ChartLegend.h"
#include "chart/ChartGraph.h"
#include "chart/ChartScatterPlot.h"

#include "ChartFixtureGraphs.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the order of the titles, which is the order the tests index entries and swatches by.
QList<std::shared_ptr<ChartScatterPlot>> plots(const QStringList& titles) {
  QList<std::shared_ptr<ChartScatterPlot>> list;
  for (const QString& t : titles) {
    auto plot = std::make_shared<ChartScatterPlot>();
    plot->setTitle(t);
    list << plot;
  }
  return list;
}

// The legend set-up of a plot window: swatch and margins in proportion to the font size.
void styleLegend(ChartLegend& legend, double fontSize, double swatchScale, double marginScale) {
  ChartTextStyle text;
  text.fontName = "Helvetica";
  text.fontSize = fontSize;
  legend.setTextStyle(text);
  // One margin serves rows, columns and all four paddings. Font sizes 14 and 28 with a scale of
  // 0.375 give 5.25 and 10.5, which a double holds exactly, so tests can compare them with
  // EXPECT_EQ.
  const double m = marginScale * fontSize;
  legend.setSwatchSize(QSizeF(swatchScale * fontSize, swatchScale * fontSize));
  legend.setRowMargin(m);
  legend.setColumnMargin(m);
  legend.setPadding({m, m, m, m});
}

}  // namespace

TEST(LegendAnchor, PlacesTheLegendByCodeAndDisplacement) {
  const QRectF bounds(0, 0, 800, 600);
  const QSizeF size(100, 40);
  // The anchor picks a place and the displacement is then added, right and up being positive. Code
  // 2 starts at x = 800 - 100 = 700, and -20 makes it 680; code 6 starts at x = (800 - 100) / 2 =
  // 350 and y = 600 - 40 = 560, and (5, -5) makes it (355, 555).
  const struct {
    qint64 anchor;
    QPointF displacement;
    QRectF frame;  // y upward: y() is the bottom edge
  } cases[] = {
      {0, {0, 0}, {0, 0, 100, 40}},
      {1, {0, 0}, {350, 0, 100, 40}},
      {2, {0, 0}, {700, 0, 100, 40}},
      {2,
       {-20, 20},
       {680, 20, 100, 40}},  // bottom-right corner 20 left of and 20 above the chart's
      {3, {0, 0}, {0, 280, 100, 40}},
      {4, {0, 0}, {700, 280, 100, 40}},
      {5, {0, 0}, {0, 560, 100, 40}},
      {6, {5, -5}, {355, 555, 100, 40}},
      {7, {0, 0}, {700, 560, 100, 40}},
      {8, {0, 0}, {350, 280, 100, 40}},  // centred
      {9, {0, 0}, {350, 280, 100, 40}},  // unknown codes centre it
      {-1, {10, 10}, {360, 290, 100, 40}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartLegend::frameForAnchor(bounds, size, c.anchor, c.displacement), c.frame)
        << c.anchor;
  }
  const QRectF corner = ChartLegend::frameForAnchor(bounds, size, 2, {-20, 20});
  EXPECT_EQ(corner.x() + corner.width(), 800 - 20);
  EXPECT_EQ(corner.y(), 0 + 20);
  const QRectF centre = ChartLegend::frameForAnchor(bounds, size, 8, {0, 0});
  EXPECT_EQ(centre.center(), bounds.center());
}

TEST(LegendLayout, RowsFollowTheVerticalSwitch) {
  // With one title both settings give a single cell, and the loop over later entries has nothing
  // to compare.
  for (int n : {1, 2, 5}) {
    QStringList titles;
    for (int i = 0; i < n; ++i) titles << QString("Series %1").arg(i);
    ChartLegend legend(plots(titles));
    styleLegend(legend, 14, 0.5, 0.375);
    legend.setNumberOfRows(1);
    ChartLegendLayout row = legend.layout();
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.columns, n);
    for (const QRectF& e : row.entries) EXPECT_EQ(e.y(), row.entries[0].y());

    legend.setNumberOfRows(n);
    ChartLegendLayout column = legend.layout();
    EXPECT_EQ(column.rows, n);
    EXPECT_EQ(column.columns, 1);
    for (qsizetype i = 1; i < column.entries.size(); ++i) {
      EXPECT_LT(column.entries[i].y(), column.entries[i - 1].y());  // one below the other
      EXPECT_EQ(column.entries[i].x(), column.entries[0].x());
    }
  }
}

TEST(LegendLayout, SwatchesAndMarginsScaleWithTheFont) {
  ChartLegend legend(plots({"TempC", "RelHum%"}));
  legend.setNumberOfRows(1);
  styleLegend(legend, 14, 0.5, 0.375);
  EXPECT_EQ(legend.swatchSize(), QSizeF(7, 7));
  EXPECT_EQ(legend.padding().left, 5.25);
  EXPECT_EQ(legend.rowMargin(), 5.25);
  const ChartLegendLayout small = legend.layout();
  EXPECT_EQ(small.swatches[0].size(), QSizeF(7, 7));
  EXPECT_EQ(small.entries[0].x(), 5.25);
  EXPECT_EQ(small.entries[1].x() - (small.entries[0].x() + small.entries[0].width()), 5.25);
  // The upper padding: what is left between the first entry's upper edge and the legend's. The
  // sums may round, hence the tolerance.
  EXPECT_NEAR(small.size.height() - (small.entries[0].y() + small.entries[0].height()), 5.25, 1e-9);

  styleLegend(legend, 28, 0.5, 0.375);
  const ChartLegendLayout large = legend.layout();
  EXPECT_EQ(large.swatches[0].size(), QSizeF(14, 14));
  EXPECT_EQ(large.entries[0].x(), 10.5);
  // Swatch and margins double exactly, but text widths come from the font and need not, so the
  // whole width only has to grow by more than half.
  EXPECT_GT(large.size.width(), 1.5 * small.size.width());
}

TEST(LegendLayout, EmptyLegendHasOnlyPaddings) {
  ChartLegend legend({});
  legend.setPadding({1, 2, 3, 4});
  const ChartLegendLayout l = legend.layout();
  EXPECT_EQ(l.rows, 0);
  // Four different paddings show which ones add up: 1 + 3 = 4 across and 2 + 4 = 6 upward.
  EXPECT_EQ(l.size, QSizeF(4, 6));
}

TEST(LegendHitTest, EntriesOfTheGraphsLegend) {
  ChartGraph graph(QRectF(0, 0, 800, 600));
  auto entries = plots({"A", "B", "C"});
  auto legend = std::make_shared<ChartLegend>(entries);
  legend->setNumberOfRows(1);
  graph.setLegend(legend);
  graph.setLegendAnchor(2);
  graph.setLegendDisplacement({-20, 20});
  const QRectF frame = *graph.layout().legendFrame;
  EXPECT_EQ(frame.x() + frame.width(), 780);
  EXPECT_EQ(frame.y(), 20);
  // Matches the graph's own layout only while the legend fits the chart unwrapped; the wrap test
  // reads the entries from the graph's layout instead.
  const ChartLegendLayout l = legend->layout();
  for (qsizetype i = 0; i < 3; ++i) {
    EXPECT_EQ(graph.legendEntryAt(l.entries[i].center() + frame.topLeft()), i);
  }
  EXPECT_EQ(graph.legendEntryAt(frame.topLeft() + QPointF(1, 1)), std::nullopt);  // a padding
  EXPECT_EQ(graph.legendEntryAt({10, 500}), std::nullopt);
}

// A one-row legend wider than the chart wraps into rows of as many entries as fit, in the plots'
// order and centred as its one row would be; the plot area gives up the height it takes, so it
// stays under the x title; every entry, hidden ones too, is where a click finds it.
TEST(LegendWrap, RowsThatFitTheChartAndNeverCoverTheAxis) {
  chart_fixture::RecordingChart c(false);
  ChartGraph& g = c.graph;
  QList<std::shared_ptr<ChartScatterPlot>> many;
  for (int i = 0; i < 24; ++i) {
    auto plot = std::make_shared<ChartScatterPlot>();
    plot->setTitle(QStringLiteral("Sensor %1 (Deg C)").arg(i));
    // Hides plots 0, 3, 6 and so on, 8 of the 24; each must still take up an entry, or the indices
    // below would shift.
    plot->setHidden(i % 3 == 0);
    g.addPlot(plot);
    many << plot;
  }
  auto legend = std::make_shared<ChartLegend>(many);
  // Must come before setLegend(), which replaces the legend this style is read from.
  legend->setTextStyle(g.legend()->textStyle());
  legend->setNumberOfRows(1);
  g.setLegend(legend);
  g.setLegendAnchor(1);
  const ChartGraphLayout l = g.layout();
  ASSERT_GT(l.legend.rows, 1);
  // Division rounded up, as the last row may be short: 5 rows would need (24 + 4) / 5 = 5 columns.
  EXPECT_EQ(l.legend.columns, (24 + l.legend.rows - 1) / l.legend.rows);
  EXPECT_LE(l.legendFrame->width(), 960);
  // One unit less and a column no longer fits, so the frame is no wider than its columns need.
  EXPECT_LT(legend->layout(l.legendFrame->width() - 1).columns, l.legend.columns);  // the most
  EXPECT_NEAR(l.legendFrame->center().x(), 480, 1e-9);
  EXPECT_GT(l.plotArea.y(), 125);
  const QFontMetricsF metrics(g.xAxis().titleTextStyle().font());
  // The legend's upper edge must leave room below the plot area for the title's offset and the
  // height of its text.
  EXPECT_LE(l.legendFrame->bottom(), l.plotArea.y() - g.xAxis().titleOffset() -
                                         (metrics.ascent() + metrics.descent()) + 1e-9);
  for (qsizetype i = 0; i < l.legend.entries.size(); ++i) {
    EXPECT_EQ(g.legendEntryAt(l.legend.entries[i].center() + l.legendFrame->topLeft()), i);
  }
}

// A swatch in about the legend's fill colour gets a dark rim; one that shows on the fill does not.
TEST(LegendSwatch, DarkRimOnAFillOfItsOwnColour) {
  for (const ChartColor colour : {ChartColor::lightGrayColor(), ChartColor::redColor()}) {
    ChartGraph graph(QRectF(0, 0, 300, 100));
    graph.setFill(ChartColor::whiteColor());
    auto plot = std::make_shared<ChartScatterPlot>();
    plot->setTitle("A");
    plot->setDataLineStyle(ChartLineStyle{2, colour});
    graph.addPlot(plot);
    auto legend = std::make_shared<ChartLegend>(graph.allPlots());
    legend->setFill(ChartColor::lightGrayColor());
    legend->setSwatchSize({14, 14});
    graph.setLegend(legend);
    graph.setLegendAnchor(8);
    const ChartGraphLayout l = graph.layout();
    const QImage image = graph.imageOfLayer();
    const QRectF swatch = l.legend.swatches[0].translated(l.legendFrame->topLeft());
    int darkest = 255;
    // Image rows count downward and the chart is 100 high, so the swatch's upper edge, bottom(),
    // gives the first row. Two pixels more on each side take in a rim drawn around the swatch.
    for (int y = int(100 - swatch.bottom()) - 2; y <= int(100 - swatch.y()) + 2; ++y) {
      for (int x = int(swatch.left()) - 2; x <= int(swatch.right()) + 2; ++x) {
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
      }
    }
    // Pure red has a qGray of 255 * 11 / 32 = 87, so it stays above 60 unless something darker is
    // drawn with it.
    if (colour == ChartColor::lightGrayColor()) {
      EXPECT_LT(darkest, 120);
    } else {
      EXPECT_GT(darkest, 60);  // red alone: no rim
    }
  }
}
