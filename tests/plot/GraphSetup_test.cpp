/*
 * Checks how a plotter turns headers and loaded records into a finished chart: ranges, titles,
 * tick labels, scatter plots and legend, first as built and then after zooming. A test makes
 * headers and rows of text, loads them, runs the set-up steps and reads the results from the
 * graph. Loading comes before set-up, because the axes and plots are made from the loaded data.
 * The expected axis numbers follow from the scale arithmetic, which rounds a data range outward to
 * a suitable interval.
 */
#include "plot/ZRK_XYPlotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ZoneAndLocale.h"
#include "chart/ChartAxisLabels.h"
#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLegend.h"
#include "chart/ChartNumberFormatter.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartTimeFormatter.h"
#include "ext/Dates.h"
#include "plot/KTVHelpers.h"

namespace {

// The recording plot's legend values.
ZRK_XYLegend recordingLegend(bool vertical) {
  // The last two numbers are factors of the 14.0: swatches come out as 14 * 0.5 = 7 and margins as
  // 14 * 0.375 = 5.25, which LegendRowsAndSizes checks.
  return ZRK_XYLegend::initWithValues("Helvetica", ChartColor::blackColor(), 14.0, 0, 1.5, 4.0,
                                      ChartColor::blueColor(), ChartColor::lightGrayColor(),
                                      vertical, 2, -20.0, 20.0, 0.5, 0.375);
}

// Gives the tests a plotter with ready headers and legend, and opens the base class's graph,
// limits and drag points to them.
class Plotter : public ZRK_XYPlotter {
 public:
  Plotter(ZRK_XYPlotHeaders headers, bool verticalLegend = false) {
    m_headers = std::move(headers);
    m_xylegend = recordingLegend(verticalLegend);
  }
  // The order matters: the later steps work on the graph that the first one prepares, and the
  // legend comes last because it lists the scatter plots.
  void setUpAll() {
    setupGraph();
    setupAxes();
    setupScatterPlots();
    setupLegend();
  }
  // Dereferences the graph without a check, so the tests call this only after setupGraph.
  ChartGraph& chart() { return *graph; }
  void showIn(ChartHostingView* view) { graphView = view; }
  QList<double> dataLimits() const {
    return {minimumValueForXData, maximumValueForXData, minimumValueForYData, maximumValueForYData};
  }
  int yTitleCalls = 0;
  // Replaces the base behaviour with a counter, so a test can tell whether the axis set-up got as
  // far as the y title: 0 calls without data, 1 after set-up with data.
  void SetYAxisTitle() override { ++yTitleCalls; }
  // A zoom box between two fractions of the plot area (0, 0 its bottom left).
  void zoomTo(QPointF from, QPointF to) {
    // The fractions are scaled to the current plot area and shifted by its origin: in an area 500
    // wide starting at x = 85, a fraction of 0.1 lands at 85 + 50 = 135. Both drag points must be
    // set before PlotZoomIn, which takes its box from them. The graph needs a size first, or the
    // box has no extent.
    const QRectF area = graph->plotAreaRect();
    auto at = [&](QPointF f) {
      return QPointF(area.x() + f.x() * area.width(), area.y() + f.y() * area.height());
    };
    dragStart = at(from);
    dragEnd = at(to);
    PlotZoomIn();
  }
  // The y labels as the axis arithmetic's digits alone would give them.
  std::unique_ptr<ChartNumberFormatter> arithmeticYLabels() const {
    auto formatter = std::make_unique<ChartNumberFormatter>(int(yLabelNumberStyle));
    formatter->setMinimumFractionDigits(int(minimumDecimalsForY));
    formatter->setMaximumFractionDigits(int(maximumDecimalsForY));
    return formatter;
  }
};

// An xType of 0 makes the x column dates and 1 makes it numbers, as DateAgainstNumericLabels
// shows. The series are named S0, S1 and so on, which the plot titles are later compared with.
ZRK_XYPlotHeaders headers(int series, qint64 xType, bool legend = true) {
  QStringList names;
  for (int i = 0; i < series; ++i) names << QStringLiteral("S%1").arg(i);
  return ZRK_XYPlotHeaders::initWithPlotTitle("Lab", "Date_Time", "Temperature", names, xType, "",
                                              true, {}, false, true, legend);
}

// Builds one text record for each x, with the x first and then one y per series. Series i has the
// value 10 * i + r in row r, so a value tells where it came from: 21 is the second row of S2.
QList<QStringList> rows(int series, const QStringList& xs) {
  QList<QStringList> records;
  for (int r = 0; r < xs.size(); ++r) {
    QStringList record{xs.at(r)};
    for (int i = 0; i < series; ++i) record << QString::number(10 * i + r);
    records << record;
  }
  return records;
}

class GraphSetup : public ::testing::Test {
 protected:
  // Dates are read and labels written by time zone and locale, so both are fixed; otherwise texts
  // such as "1:00 PM" would depend on the machine.
  void SetUp() override { useZoneAndLocale("Europe/Berlin", "en_US"); }
};

TEST_F(GraphSetup, NothingLoaded) {
  Plotter plotter(headers(3, 0));
  plotter.setUpAll();
  ChartGraph& graph = plotter.chart();
  EXPECT_EQ(graph.title(), "Lab");
  EXPECT_EQ(graph.title(), plotter.plotTitle());
  EXPECT_TRUE(graph.allPlots().isEmpty());
  EXPECT_EQ(plotter.yTitleCalls, 0);
  EXPECT_EQ(graph.fill(), ChartColor::whiteColor());
  EXPECT_EQ(graph.plotAreaFrame().fill(), ChartColor::whiteColor());
  // The theme's axes stay.
  EXPECT_EQ(graph.xAxis().majorIntervalLength(), 0.5);
  EXPECT_EQ(graph.xAxis().minorTicksPerInterval(), 4);
  EXPECT_TRUE(graph.xAxis().title().isEmpty());
  // The legend exists even without plots, so code that reads it must cope with an empty list.
  ASSERT_TRUE(graph.legend());  // the legend follows showLegend alone
  EXPECT_TRUE(graph.legend()->plots().isEmpty());
}

TEST_F(GraphSetup, HostedByTheViewWithAnArrowCursor) {
  ChartHostingView view;
  Plotter plotter(headers(1, 1));
  plotter.showIn(&view);
  plotter.setupGraph();
  EXPECT_EQ(view.hostedGraph().get(), &plotter.chart());
  EXPECT_EQ(view.openHandCursor().shape(), Qt::ArrowCursor);
}

TEST_F(GraphSetup, GraphAndAxisConstants) {
  Plotter plotter(headers(2, 1, false));
  QList<QStringList> records = rows(2, {"0", "100"});
  ASSERT_TRUE(plotter.loadPlotData(records, false));
  plotter.setUpAll();
  ChartGraph& graph = plotter.chart();
  EXPECT_EQ(graph.padding(), (ChartPadding{0, 20, 0, 40}));
  EXPECT_EQ(graph.plotAreaFrame().padding(), (ChartPadding{110, 40, 40, 85}));
  EXPECT_FALSE(graph.plotAreaFrame().borderLineStyle());
  EXPECT_EQ(graph.titleTextStyle().fontName, "Helvetica-Bold");
  EXPECT_EQ(graph.titleTextStyle().fontSize, 18);
  EXPECT_EQ(graph.titleDisplacement(), QPointF(0, 16));
  EXPECT_FALSE(graph.legend());

  // The x data 0..100 gets an interval of 15 and therefore ends at 7 * 15 = 105. The y data runs
  // from 0 to 11 (S1's second row is 10 + 1) and is rounded up to 12.
  EXPECT_EQ(graph.defaultPlotSpace().xRange(), (ChartRange{0, 105}));
  EXPECT_EQ(graph.defaultPlotSpace().yRange(), (ChartRange{0, 12}));
  EXPECT_TRUE(graph.defaultPlotSpace().allowsUserInteraction());
  const ChartAxis& x = graph.xAxis();
  const ChartAxis& y = graph.yAxis();
  EXPECT_EQ(x.title(), "Date_Time");
  EXPECT_EQ(y.title(), "Temperature");
  EXPECT_EQ(x.titleOffset(), 65);
  EXPECT_EQ(y.titleOffset(), 80);
  // Titles sit at the middle of the rounded range, not of the data: 105 / 2 = 52.5 and 12 / 2 = 6.
  EXPECT_EQ(x.titleLocation(), 52.5);
  EXPECT_EQ(y.titleLocation(), 6);
  EXPECT_EQ(x.majorIntervalLength(), 15);
  EXPECT_EQ(x.minorTicksPerInterval(), 5);
  EXPECT_EQ(y.minorTicksPerInterval(), 1);
  EXPECT_EQ(x.labelTextStyle().fontName, "Courier-Bold");
  EXPECT_EQ(x.axisLineStyle(), (ChartLineStyle{2.0, ChartColor::blackColor()}));
  EXPECT_EQ(y.majorGridLineStyle(), (ChartLineStyle{1.0, ChartColor(0, 0, 0, 0.5)}));
  EXPECT_EQ(plotter.yTitleCalls, 1);
}

// Thirteen series are one more than it takes for the colours to start again: index 12 gets the
// same line as index 0.
TEST_F(GraphSetup, ThirteenAutomaticSeries) {
  Plotter plotter(headers(13, 1));
  QList<QStringList> records = rows(13, {"0", "1"});
  ASSERT_TRUE(plotter.loadPlotData(records, false));
  plotter.setUpAll();
  const auto& plots = plotter.chart().allPlots();
  ASSERT_EQ(plots.size(), 13);
  for (qsizetype i = 0; i < plots.size(); ++i) {
    SCOPED_TRACE(i);
    const ChartScatterPlot& plot = *plots.at(i);
    // The identifier carries the series index as text, and colour and title are expected to follow
    // that same index.
    EXPECT_EQ(plot.identifier().toLongLong(), i);
    EXPECT_EQ(plot.title(), QStringLiteral("S%1").arg(i));
    EXPECT_EQ(plot.dataLineStyle()->lineColor, KTVHelpers::getColor(i));
    EXPECT_EQ(plot.dataLineStyle()->lineWidth, 1.75);
    EXPECT_EQ(plot.interpolation(), ChartScatterInterpolation::Curved);
    ASSERT_TRUE(plot.plotSymbol());
    EXPECT_EQ(plot.plotSymbol()->shape, ChartSymbolShape::Ellipse);
    EXPECT_EQ(plot.plotSymbol()->lineStyle->lineColor, KTVHelpers::getColor(i));
    EXPECT_EQ(plot.plotSymbol()->lineStyle->lineWidth, 0.875);  // half the line
    EXPECT_EQ(plot.plotSymbol()->fill, KTVHelpers::getColor(i).colorWithAlphaComponent(1.0));
    EXPECT_EQ(plot.plotSymbol()->size, QSizeF(6, 6));
  }
  EXPECT_EQ(plots.at(12)->dataLineStyle()->lineColor, ChartColor::redColor());
  EXPECT_EQ(plots.at(12)->dataLineStyle(), plots.at(0)->dataLineStyle());
}

TEST_F(GraphSetup, LegendRowsAndSizes) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical);
    Plotter plotter(headers(5, 1), vertical);
    QList<QStringList> records = rows(5, {"0", "1"});
    ASSERT_TRUE(plotter.loadPlotData(records, false));
    plotter.setUpAll();
    const ChartGraph& graph = plotter.chart();
    ASSERT_TRUE(graph.legend());
    const ChartLegend& legend = *graph.legend();
    EXPECT_EQ(legend.plots().size(), 5);
    // A vertical legend has one row for each series, a horizontal one puts all five in a single
    // row.
    EXPECT_EQ(legend.numberOfRows(), vertical ? 5 : 1);
    EXPECT_EQ(legend.swatchSize(), QSizeF(7, 7));
    EXPECT_EQ(legend.rowMargin(), 5.25);
    EXPECT_EQ(legend.columnMargin(), 5.25);
    EXPECT_EQ(legend.padding(), (ChartPadding{5.25, 5.25, 5.25, 5.25}));
    EXPECT_EQ(legend.cornerRadius(), 4.0);
    EXPECT_EQ(legend.fill(), ChartColor::lightGrayColor());
    EXPECT_EQ(legend.borderLineStyle(), (ChartLineStyle{1.5, ChartColor::blueColor()}));
    EXPECT_EQ(graph.legendAnchor(), 2);
    EXPECT_EQ(graph.legendDisplacement(), QPointF(-20, 20));
  }
}

TEST_F(GraphSetup, DateAgainstNumericLabels) {
  ZRK_XYPlotHeaders dated = headers(1, 0);
  dated.setRefDate(local(2019, 6, 4, 12));
  Plotter datePlot(dated);
  // The first record lies exactly on the reference date at noon and the second two hours later, so
  // the x values are small numbers of seconds.
  QList<QStringList> dateRecords = rows(1, {"06/04/2019 12:00:00", "06/04/2019 14:00:00"});
  ASSERT_TRUE(datePlot.loadPlotData(dateRecords, false));
  datePlot.setUpAll();
  // The cast gives null when the axis has another kind of formatter, which is how the test tells
  // time labels from number labels.
  const auto time = std::dynamic_pointer_cast<const ChartTimeFormatter>(
      datePlot.chart().xAxis().labelFormatter());
  ASSERT_TRUE(time);
  EXPECT_EQ(time->pattern(), "h:mm a");
  // X values count seconds from noon, so 3600 is one hour later.
  EXPECT_EQ(datePlot.chart().xAxis().labelForValue(3600), "1:00 PM");
  EXPECT_TRUE(std::dynamic_pointer_cast<const ChartNumberFormatter>(
      datePlot.chart().yAxis().labelFormatter()));
  // A date plot adds the day of its reference date as a second title line.
  EXPECT_EQ(datePlot.chart().title(), "Lab\nTuesday June 04, 2019");

  Plotter numberPlot(headers(1, 1));
  QList<QStringList> numberRecords = rows(1, {"0", "100"});
  ASSERT_TRUE(numberPlot.loadPlotData(numberRecords, false));
  numberPlot.setUpAll();
  EXPECT_TRUE(std::dynamic_pointer_cast<const ChartNumberFormatter>(
      numberPlot.chart().xAxis().labelFormatter()));
  EXPECT_EQ(numberPlot.chart().xAxis().labelForValue(15), "15.0");  // one x decimal
  EXPECT_EQ(numberPlot.chart().yAxis().labelForValue(3), "3.00");   // two y decimals for 0..1
}

// Building and zooming share one axis set-up; only the zoom's number labels carry the style.
TEST_F(GraphSetup, SetUpAndZoomOutSetTheAxesAlikeButForTheNumberStyle) {
  Plotter plotter(headers(1, 1, false));
  // The y range 0.02..0.5 is chosen because the scale arithmetic gives it the scientific style, an
  // interval of 0.048 and a top of 11 * 0.048 = 0.528. A range with plain decimal style could not
  // show the difference tested here.
  QList<QStringList> records{{"0", "0.02"}, {"100", "0.5"}};
  ASSERT_TRUE(plotter.loadPlotData(records, false));
  plotter.setUpAll();
  ChartGraph& graph = plotter.chart();
  // Gathers what building and zooming out must set alike, so that one comparison covers it. The
  // number style is left out because it is meant to differ.
  struct Axes {
    ChartRange xRange, yRange;
    double xInterval, yInterval;
    std::optional<double> xTitleAt, yTitleAt;
    ChartLabelingPolicy xPolicy, yPolicy;
    bool operator==(const Axes&) const = default;
  };
  // Reads the graph anew at each call, while the returned struct is a copy; the state kept in
  // built is therefore not changed by the later zoom.
  auto axes = [&] {
    return Axes{graph.defaultPlotSpace().xRange(),   graph.defaultPlotSpace().yRange(),
                graph.xAxis().majorIntervalLength(), graph.yAxis().majorIntervalLength(),
                graph.xAxis().titleLocation(),       graph.yAxis().titleLocation(),
                graph.xAxis().labelingPolicy(),      graph.yAxis().labelingPolicy()};
  };
  // Uses the cast result without a check, so it works only while the y axis has a number
  // formatter.
  auto yStyle = [&] {
    return std::dynamic_pointer_cast<const ChartNumberFormatter>(graph.yAxis().labelFormatter())
        ->numberStyle();
  };
  const Axes built = axes();
  EXPECT_EQ(built.yRange, (ChartRange{0, 0.528}));
  EXPECT_EQ(built.yTitleAt, 0.264);
  EXPECT_EQ(built.xPolicy, ChartLabelingPolicy::FixedInterval);
  // Right after building, the labels are plain although the range asks for scientific style; the
  // same 0.048 changes its text only after the zoom.
  EXPECT_EQ(yStyle(), ChartNumberFormatter::NoStyle);
  EXPECT_EQ(graph.yAxis().labelForValue(0.048), "0.048");

  plotter.PlotZoomOut();
  EXPECT_EQ(axes(), built);
  EXPECT_EQ(yStyle(), ChartNumberFormatter::Scientific);
  EXPECT_EQ(graph.yAxis().labelForValue(0.048), "4.800E-2");
}

// Tick labels of a date plot at the window's default and minimum sizes (with and without the
// toolbar's height) and a Letter page: apart from each other, centred on their ticks and whole
// inside the chart, at spans of seconds, a day, days and months.
TEST_F(GraphSetup, TickLabelsNeverTouchAndStayInsideTheChart) {
  const struct {
    const char* name;
    QStringList dates;
  } spans[] = {
      {"one minute", {"06/04/2019 10:00:00", "06/04/2019 10:01:00"}},
      {"five minutes", {"06/04/2019 10:00:00", "06/04/2019 10:05:00"}},
      {"ten minutes", {"06/04/2019 10:00:00", "06/04/2019 10:10:00"}},
      {"a day", {"06/04/2019 00:00:00", "06/04/2019 23:59:00"}},
      {"days", {"06/04/2019 10:00:00", "06/09/2019 18:00:00"}},
      {"months", {"12/04/2019 10:00:00", "03/09/2020 18:00:00"}},
  };
  const QSizeF sizes[] = {{960, 640}, {920, 600}, {960, 600}, {920, 560}, {540, 720}};
  for (const auto& span : spans) {
    ZRK_XYPlotHeaders dated = headers(2, 0);
    dated.setRefDate(local(2019, 6, 4));
    Plotter plotter(dated);
    QList<QStringList> records = rows(2, span.dates);
    ASSERT_TRUE(plotter.loadPlotData(records, false));
    plotter.setUpAll();
    // Zooming out keeps the full range but gives the number labels their style, so the y labels
    // are measured in that form.
    plotter.PlotZoomOut();
    ChartGraph& graph = plotter.chart();
    for (const QSizeF& size : sizes) {
      SCOPED_TRACE(testing::Message()
                   << span.name << " at " << size.width() << " x " << size.height());
      // The layout is computed for a given size without resizing the graph, so one plotter serves
      // every size.
      const ChartGraphLayout layout = graph.layout(size);
      for (ChartAxis* axis : {&graph.xAxis(), &graph.yAxis()}) {
        const bool isX = axis == &graph.xAxis();
        const ChartRange range =
            isX ? graph.defaultPlotSpace().xRange() : graph.defaultPlotSpace().yRange();
        const ChartTicks ticks = axis->ticks(range);
        // Positions are counted from the edge of the plot area, so its x or y has to be added
        // before they are compared with label rectangles, which are in chart coordinates.
        const ChartScaleMap map(range, 0, isX ? layout.plotArea.width() : layout.plotArea.height());
        const QList<ChartAxisLabel> labels = ChartAxisLabels::layout(*axis, ticks, map, layout);
        // With fewer than two labels the gap check below would never run.
        ASSERT_GE(labels.size(), 2);
        EXPECT_EQ(labels.first().value, ticks.major.first());
        for (qsizetype i = 0; i < labels.size(); ++i) {
          const QRectF& r = labels[i].rect;
          EXPECT_TRUE(layout.bounds.contains(r)) << labels[i].text.toStdString();
          // Centred on its tick: the plot area made the room, the label did not move off it.
          const double at =
              (isX ? layout.plotArea.x() : layout.plotArea.y()) + map.transform(labels[i].value);
          EXPECT_NEAR(isX ? r.center().x() : r.center().y(), at, 1e-9)
              << labels[i].text.toStdString();
          if (i > 0) {
            const QRectF& before = labels[i - 1].rect;
            // Y grows upward here: the label of the next higher value must begin above the end of
            // the one before. Touching labels, with a gap of 0, fail as well.
            const double gap = isX ? r.left() - before.right() : r.top() - before.bottom();
            EXPECT_GT(gap, 0) << labels[i - 1].text.toStdString() << " / "
                              << labels[i].text.toStdString();
          }
        }
      }
    }
  }
}

// Values of large magnitude (and below 1, in scientific labels) zoomed into five times, then to the
// smallest zoom there is: no two neighbouring y labels read the same. Where the axis arithmetic's
// fraction digits tell them apart, the labels keep those digits.
TEST_F(GraphSetup, ZoomedYLabelsOfNeighbouringMajorsDiffer) {
  const struct {
    const char* name;
    double centre, spread;
  } cases[] = {
      {"values near 1.2e7", 12006633.881, 5},
      {"values near 0.5", 0.5, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plotter plotter(headers(1, 1, false));
    QList<QStringList> records;
    // The 41 points cover sine angles from 0 to 10, more than one and a half turns, so the values
    // reach almost centre - spread and centre + spread: about 0.3 to 0.7 in the second case.
    for (int i = 0; i <= 40; ++i) {
      // The fixed format with six decimals is needed for the large values: the default format
      // keeps six significant digits and would make nearly all of them the same number.
      records << QStringList{QString::number(i),
                             QString::number(c.centre + c.spread * std::sin(i / 4.0), 'f', 6)};
    }
    ASSERT_TRUE(plotter.loadPlotData(records, false));
    plotter.setUpAll();
    ChartGraph& graph = plotter.chart();
    // The zoom boxes are fractions of the plot area, so the graph must have a size before the
    // first zoomTo.
    graph.setBounds(QRectF(0, 0, 960, 600));
    plotter.PlotZoomOut();
    auto labels = [&] {
      QStringList texts;
      for (double v : graph.yAxis().ticks(graph.defaultPlotSpace().yRange()).major)
        texts << graph.yAxis().labelForValue(v);
      return texts;
    };
    // Returns nothing, as ASSERT_GE requires; when that assertion fails, only this lambda is left
    // and the test goes on.
    auto expectNeighboursDiffer = [&](const QStringList& texts) {
      ASSERT_GE(texts.size(), 5);
      for (qsizetype i = 1; i < texts.size(); ++i)
        EXPECT_NE(texts[i - 1], texts[i]) << texts.join(u' ').toStdString();
    };
    // Formats the same ticks with the digits the plotter holds at that moment, so it must be
    // called after each zoom and not be stored.
    auto arithmetic = [&] {
      QStringList texts;
      const std::unique_ptr<ChartNumberFormatter> formatter = plotter.arithmeticYLabels();
      for (double v : graph.yAxis().ticks(graph.defaultPlotSpace().yRange()).major)
        texts << formatter->stringForValue(v);
      return texts;
    };
    expectNeighboursDiffer(labels());
    EXPECT_EQ(labels(), arithmetic());  // zoomed out, the arithmetic's digits tell them apart
    bool refined = false;
    for (int zoom = 1; zoom <= 5; ++zoom) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom);
      const double before = graph.defaultPlotSpace().yRange().length();
      // The box takes the middle fifth of the height, 0.6 - 0.4 = 0.2, and the axis may then round
      // it outward. The range must still shrink at every step.
      plotter.zoomTo({0.1, 0.4}, {0.9, 0.6});
      EXPECT_LT(graph.defaultPlotSpace().yRange().length(), before);
      expectNeighboursDiffer(labels());
      // One zoom level where the labels had to differ from the plain arithmetic is enough. Without
      // this the test could pass although no refinement ever happened.
      refined = refined || labels() != arithmetic();
    }
    EXPECT_TRUE(refined);  // the arithmetic's digits alone read alike somewhere on the way
    // The smallest zoom: a box 0.0001 high in data units, and a little more for rounding.
    const ChartRange y = graph.defaultPlotSpace().yRange();
    // Taken before the last zoom, because the range it is computed from is replaced by it.
    const double middle = y.location() + y.length() / 2;
    // Turns a height in data units into a fraction of the visible range: at a length of 0.01 it
    // would be 0.0101, half of it below the middle and half above.
    const double fraction = 0.000101 / y.length();
    plotter.zoomTo({0.1, 0.5 - fraction / 2}, {0.9, 0.5 + fraction / 2});
    // The visible range may be wider than the box because the axis rounds it outward, but it must
    // stay this small and begin close to the old middle.
    EXPECT_LE(graph.defaultPlotSpace().yRange().length(), 0.002 + 1e-9);
    EXPECT_LE(std::abs(graph.defaultPlotSpace().yRange().location() - middle), 0.001 + 1e-9);
    const QStringList finest = labels();
    expectNeighboursDiffer(finest);
    const qsizetype point = finest.first().indexOf(u'.');
    // Without an exponent this is -1 and the digits run to the end of the text. In "4.9554E-1" the
    // point is at 1 and the E at 6, so 6 - 1 - 1 = 4 digits.
    const qsizetype end = finest.first().indexOf(u'E');
    // Four fraction digits: majors a ten-thousandth apart (a hundred-thousandth in the scientific
    // labels, 4.9554E-1), and no more.
    EXPECT_EQ((end < 0 ? finest.first().size() : end) - point - 1, 4)
        << finest.join(u' ').toStdString();
  }
}

TEST_F(GraphSetup, ValueAnswersAndVisibleLimits) {
  Plotter plotter(headers(3, 1));
  QList<QStringList> records = rows(3, {"1", "2", "3"});
  ASSERT_TRUE(plotter.loadPlotData(records, false));
  plotter.setUpAll();
  const auto& plots = plotter.chart().allPlots();
  ASSERT_EQ(plots.size(), 3);
  EXPECT_EQ(plotter.numberOfRecordsForPlot(*plots.at(2)), 3u);
  EXPECT_EQ(plotter.numberForPlot(*plots.at(2), ChartScatterField::Y, 0), 20);  // first y of S2
  EXPECT_EQ(plotter.numberForPlot(*plots.at(2), ChartScatterField::X, 0), 1);
  EXPECT_EQ(plots.at(2)->records().first(), QPointF(1, 20));

  // Limits over the visible series only; with none visible they are those of no value.
  plots.at(2)->setHidden(true);
  plotter.reloadPlotLimits();
  // With S2 and its 20..22 hidden, the y limits come from S0 (0..2) and S1 (10..12). The x limits
  // stay 1..3 because the series share their x values.
  EXPECT_EQ(plotter.dataLimits(), (QList<double>{1, 3, 0, 12}));
  for (const auto& plot : plots) plot->setHidden(true);
  plotter.reloadPlotLimits();
  constexpr double kLimit = ZRK_XYPlotter::kNoDataLimit;
  // The x limits are lost too, although the x values are still loaded: they count only through
  // visible series. Code that reads these limits must expect this pair for an empty plot.
  EXPECT_EQ(plotter.dataLimits(), (QList<double>{kLimit, -kLimit, kLimit, -kLimit}));
}

}  // namespace
