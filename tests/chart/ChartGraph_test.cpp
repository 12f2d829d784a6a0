#include "chart/ChartGraph.h"
#include "ChartFixtureGraphs.h"
#include "RasterisedPdf.h"
#include "chart/ChartAnnotation.h"
#include "chart/ChartAnnotationPainter.h"
#include "chart/ChartAxisLabels.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLegendDelegate.h"
#include "chart/ChartPlotSpaceDelegate.h"
#include "chart/ChartScatterDataSource.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartScatterPlotDelegate.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Points = chart_fixture::SeriesSource;

struct Recorder : ChartPlotSpaceDelegate, ChartScatterPlotDelegate, ChartLegendDelegate {
  QStringList events;
  bool shouldHandlePointingDeviceDownEvent(ChartPlotSpace&, const ChartPointerEvent& e,
                                           QPointF p) override {
    events << QString("down %1,%2 x%3").arg(p.x()).arg(p.y()).arg(e.clickCount);
    return false;
  }
  bool shouldHandlePointingDeviceDraggedEvent(ChartPlotSpace&, const ChartPointerEvent&,
                                              QPointF p) override {
    events << QString("drag %1,%2").arg(p.x()).arg(p.y());
    return false;
  }
  bool shouldHandlePointingDeviceUpEvent(ChartPlotSpace&, const ChartPointerEvent& e,
                                         QPointF p) override {
    events << QString("up %1,%2 x%3").arg(p.x()).arg(p.y()).arg(e.clickCount);
    return false;
  }
  void plotSymbolWasSelectedAtRecordIndex(ChartScatterPlot& plot, std::size_t index) override {
    events << QString("symbol %1 %2").arg(plot.identifier().toInt()).arg(index);
  }
  void legendEntryWasSelected(ChartLegend&, ChartScatterPlot& plot) override {
    events << QString("legend %1").arg(plot.identifier().toInt());
  }
};

// A graph set up as a plot window sets it up: 800 x 600, paddings 0/20/0/40 and 110/40/40/85.
struct Fixture {
  ChartGraph graph{QRectF(0, 0, 800, 600)};
  Points points;
  Recorder recorder;
  QList<std::shared_ptr<ChartScatterPlot>> plots;

  Fixture() {
    graph.applyPlainWhiteTheme();
    graph.setPadding({0, 20, 0, 40});
    graph.plotAreaFrame().setPadding({110, 40, 40, 85});
    graph.plotAreaFrame().setBorderLineStyle(std::nullopt);
    graph.defaultPlotSpace().setXRange({0, 100});
    graph.defaultPlotSpace().setYRange({0, 50});
    graph.defaultPlotSpace().setDelegate(&recorder);
    graph.defaultPlotSpace().setAllowsUserInteraction(true);
    points.series = {{{10, 10}, {50, 25}, {90, 40}}, {{20, 40}, {60, 5}}};
    for (int i = 0; i < 2; ++i) {
      auto plot = std::make_shared<ChartScatterPlot>();
      plot->setIdentifier(i);
      plot->setTitle(i == 0 ? "TempC" : "RelHum%");
      plot->setDataSource(&points);
      plot->setDelegate(&recorder);
      ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape::Ellipse);
      symbol.size = QSizeF(6, 6);
      symbol.fill = i == 0 ? ChartColor::redColor() : ChartColor::greenColor();
      plot->setPlotSymbol(symbol);
      plot->setDataLineStyle(ChartLineStyle{1.75, *symbol.fill});
      graph.addPlot(plot);
      plots << plot;
    }
  }

  QPointF graphPointOf(QPointF data) const {
    return graph.convertFromPlotArea(graph.defaultPlotSpace().plotAreaViewPointForPlotPoint(data));
  }
};

}  // namespace

TEST(GraphLayout, PaddingsGiveThePlotArea) {
  Fixture f;
  const ChartGraphLayout l = f.graph.layout();
  EXPECT_EQ(l.plotAreaFrame, QRectF(0, 40, 800, 540));
  EXPECT_EQ(l.plotArea, QRectF(110, 125, 650, 415));
  EXPECT_EQ(f.graph.plotAreaBounds(), QRectF(0, 0, 650, 415));
  EXPECT_EQ(f.graph.convertToPlotArea({110, 125}), QPointF(0, 0));
  EXPECT_EQ(f.graph.convertFromPlotArea({650, 415}), QPointF(760, 540));

  // The same graph at a print size lays out anew; its own bounds do not change.
  EXPECT_EQ(f.graph.layout(QSizeF(400, 300)).plotArea, QRectF(110, 125, 250, 115));
  EXPECT_EQ(f.graph.bounds(), QRectF(0, 0, 800, 600));
  // Paddings larger than the graph leave an empty plot area, never a negative one.
  EXPECT_EQ(f.graph.layout(QSizeF(100, 100)).plotArea.size(), QSizeF(0, 0));
}

// A legend under the x axis stays clear of the x title's whole height, its descent included: it
// moves down towards the chart's edge, and what that cannot give the plot area gives up from below.
TEST(GraphLayout, LegendUnderTheXTitleWithItsDescent) {
  chart_fixture::RecordingChart c(false);
  const ChartGraph& g = c.graph;
  const QFontMetricsF metrics(g.xAxis().titleTextStyle().font());
  auto titleBottom = [&](const ChartGraphLayout& l) {
    return l.plotArea.y() - g.xAxis().titleOffset() - (metrics.ascent() + metrics.descent());
  };
  const ChartGraphLayout one = g.layout();
  EXPECT_EQ(one.plotArea, QRectF(110, 125, 810, 407));  // as the paddings give it
  EXPECT_LE(one.legendFrame->bottom(), titleBottom(one) + 1e-9);
  EXPECT_GT(one.legendFrame->y(), 2);
  EXPECT_NEAR(one.legendFrame->center().x(), 480, 1e-9);

  c.graph.legend()->setNumberOfRows(2);  // taller than the chart's edge lets it move
  const ChartGraphLayout two = g.layout();
  EXPECT_DOUBLE_EQ(two.legendFrame->y(), 2);
  EXPECT_NEAR(two.legendFrame->bottom(), titleBottom(two), 1e-9);
  EXPECT_GT(two.plotArea.y(), 125);
  EXPECT_DOUBLE_EQ(two.plotArea.y() + two.plotArea.height(), 532);  // its top stays
  EXPECT_EQ(g.plotAreaRect(), two.plotArea);  // hit tests and zoom use the same
}

// Y labels wider than the room between the y title and the axis move the plot area right, away
// from the title, until the widest keeps the label offset from it; labels that fit move nothing;
// labels wider than the chart can hold leave the plot area half its width, and run on.
TEST(GraphLayout, WideYLabelsMoveTheYTitleAndThePlotArea) {
  enum class Area { Stays, MovesRight, KeepsHalf };
  const struct {
    const char* name;
    QPointF range;
    int style;
    Area area;
  } cases[] = {
      {"sensor values", {0, 90}, ChartNumberFormatter::NoStyle, Area::Stays},
      {"values near 1.2e7", {1.2e7, 1.32e7}, ChartNumberFormatter::NoStyle, Area::MovesRight},
      {"scientific values below 1",
       {0.02, 0.026},
       ChartNumberFormatter::Scientific,
       Area::MovesRight},
      {"values of hundreds of digits", {0, 9e299}, ChartNumberFormatter::NoStyle, Area::KeepsHalf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart_fixture::RecordingChart chart(false);
    ChartGraph& g = chart.graph;
    chart.setRanges({0, 3600}, c.range);
    auto formatter = std::make_shared<ChartNumberFormatter>(c.style);
    formatter->setMinimumFractionDigits(c.style == ChartNumberFormatter::Scientific ? 3 : 1);
    formatter->setMaximumFractionDigits(c.style == ChartNumberFormatter::Scientific ? 3 : 1);
    g.yAxis().setLabelFormatter(formatter);
    const ChartGraphLayout l = g.layout();
    EXPECT_DOUBLE_EQ(l.plotArea.right(), 920);
    const ChartTicks ticks =
        g.yAxis().ticks(g.defaultPlotSpace().yRange(), int(l.plotArea.height()));
    const QList<ChartAxisLabel> labels = ChartAxisLabels::layout(
        g.yAxis(), ticks, g.defaultPlotSpace().yScaleMap(l.plotArea.height()), l);
    ASSERT_GE(labels.size(), 2);
    double left = l.plotArea.x();
    for (const ChartAxisLabel& label : labels) left = std::min(left, label.rect.left());
    const double titleRight = l.plotArea.x() - l.yTitleOffset;
    switch (c.area) {
      case Area::Stays:
        EXPECT_EQ(l.plotArea.x(), 110);
        EXPECT_EQ(l.yTitleOffset, g.yAxis().titleOffset());
        EXPECT_GE(left, titleRight + g.yAxis().labelOffset());
        break;
      case Area::MovesRight:
        EXPECT_GT(l.plotArea.x(), 110);
        EXPECT_GT(l.plotArea.width(), 810 / 2.0);
        EXPECT_DOUBLE_EQ(titleRight, 110 - g.yAxis().titleOffset());  // the title stays
        EXPECT_NEAR(left, titleRight + g.yAxis().labelOffset(), 1e-9);
        break;
      case Area::KeepsHalf:
        EXPECT_DOUBLE_EQ(l.plotArea.width(), 810 / 2.0);
        EXPECT_DOUBLE_EQ(titleRight, 110 - g.yAxis().titleOffset());
        EXPECT_LT(left, titleRight + g.yAxis().labelOffset());  // they run on, under the title
        break;
    }
  }
}

// X labels stay centred on their ticks and whole inside the chart, two points from its edges: the
// plot area gives up the width that half of the last (or the first) label lacks, and labels that
// fit move nothing.
TEST(GraphLayout, XLabelsStayWholeAndCentredOnTheirTicks) {
  struct Text : ChartLabelFormatter {
    QString text;
    explicit Text(const char* t) : text(QString::fromLatin1(t)) {}
    QString stringForValue(double) const override { return text; }
    std::shared_ptr<const ChartLabelFormatter> clone() const override {
      return std::make_shared<Text>(*this);
    }
  };
  const struct {
    const char* name;
    const char* text;  // of every label
    double leftPadding;
    bool rightMoves, leftMoves;
  } cases[] = {
      {"minutes", "9:08 AM", 110, false, false},
      {"seconds", "1:00:07 PM", 110, true, false},
      {"tenths of a second", "9:00:00.5 AM", 110, true, false},
      {"seconds beside a narrow left padding", "1:00:07 PM", 20, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart_fixture::RecordingChart chart(false);
    ChartGraph& g = chart.graph;
    g.plotAreaFrame().setPadding({c.leftPadding, 40, 40, 85});
    chart.setRanges({0, 7}, {0, 90});
    g.xAxis().setMajorIntervalLength(1);
    g.xAxis().setLabelFormatter(std::make_shared<Text>(c.text));
    const ChartGraphLayout l = g.layout();
    const ChartTicks ticks =
        g.xAxis().ticks(g.defaultPlotSpace().xRange(), int(l.plotArea.width()));
    const ChartScaleMap map = g.defaultPlotSpace().xScaleMap(l.plotArea.width());
    const QList<ChartAxisLabel> labels = ChartAxisLabels::layout(g.xAxis(), ticks, map, l);
    ASSERT_EQ(labels.size(), 8);
    for (const ChartAxisLabel& label : labels) {
      EXPECT_NEAR(label.rect.center().x(), l.plotArea.x() + map.transform(label.value), 1e-9)
          << label.value;
      EXPECT_GE(label.rect.left(), 2 - 1e-9) << label.value;
      EXPECT_LE(label.rect.right(), 958 + 1e-9) << label.value;
    }
    if (c.rightMoves) {
      EXPECT_NEAR(labels.last().rect.right(), 958, 1e-9);  // just the room it lacks
    } else {
      EXPECT_DOUBLE_EQ(l.plotArea.right(), 920);
    }
    if (c.leftMoves) {
      EXPECT_NEAR(labels.first().rect.left(), 2, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(l.plotArea.x(), c.leftPadding);
    }
    EXPECT_EQ(g.plotAreaRect(), l.plotArea);  // hit tests and zoom use the same
  }
}

TEST(GraphLayout, TitleHangsFromTheFrameTop) {
  Fixture f;
  ChartTextStyle style;
  style.fontName = "Helvetica-Bold";
  style.fontSize = 18;
  f.graph.setTitleTextStyle(style);
  f.graph.setTitle("Lab\nTuesday June 04, 2019");
  f.graph.setTitleDisplacement({0, 16});
  const QRectF title = f.graph.layout().title;
  EXPECT_DOUBLE_EQ(title.center().x(), 400);
  EXPECT_DOUBLE_EQ(title.y() + title.height(), 580 + 16);
  EXPECT_GT(title.height(), 30);  // two lines
}

TEST(GraphPlotSpace, OneMapForBothWays) {
  Fixture f;
  ChartPlotSpace& space = f.graph.defaultPlotSpace();
  EXPECT_EQ(space.plotAreaViewPointForPlotPoint({50, 25}), QPointF(325, 207.5));
  EXPECT_EQ(space.plotPointForPlotAreaViewPoint({325, 207.5}), QPointF(50, 25));
  EXPECT_EQ(space.plotPointForPlotAreaViewPoint({0, 415}), QPointF(0, 50));
  EXPECT_DOUBLE_EQ(space.xScaleMap().transform(100), 650);
  f.graph.setBounds(QRectF(0, 0, 1150, 600));
  EXPECT_DOUBLE_EQ(space.xScaleMap().transform(100), 1000);  // follows the graph's size
}

TEST(GraphHitTests, SymbolsOfVisiblePlotsOnly) {
  Fixture f;
  const auto hit = f.graph.symbolAt(f.graphPointOf({50, 25}) + QPointF(2, -2));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->plot, f.plots[0]);
  EXPECT_EQ(hit->index, 1u);
  EXPECT_FALSE(f.graph.symbolAt(f.graphPointOf({50, 25}) + QPointF(8, 0)));
  EXPECT_EQ(f.graph.symbolAt(f.graphPointOf({60, 5}))->plot, f.plots[1]);

  f.plots[1]->setHidden(true);
  EXPECT_FALSE(f.graph.symbolAt(f.graphPointOf({60, 5})));
  f.plots[0]->setPlotSymbol(ChartPlotSymbol::withShape(ChartSymbolShape::None));
  EXPECT_FALSE(f.graph.symbolAt(f.graphPointOf({50, 25})));

  // A point outside the plot area cannot be hit, even when a record maps there.
  f.plots[1]->setHidden(false);
  f.graph.defaultPlotSpace().setXRange({0, 30});
  EXPECT_FALSE(f.graph.symbolAt(f.graphPointOf({60, 5})));
}

TEST(GraphPointer, SymbolAndLegendPressesNeverReachThePlotSpace) {
  Fixture f;
  auto legend = std::make_shared<ChartLegend>(f.graph.allPlots());
  legend->setDelegate(&f.recorder);
  legend->setNumberOfRows(1);
  f.graph.setLegend(legend);
  f.graph.setLegendAnchor(8);
  const QPointF entry1 =
      legend->layout().entries[1].center() + f.graph.layout().legendFrame->topLeft();
  const QPointF entry0 =
      legend->layout().entries[0].center() + f.graph.layout().legendFrame->topLeft();
  const ChartPointerEvent one{1, {}};
  const ChartPointerEvent two{2, {}};

  const QPointF symbol = f.graphPointOf({10, 10});
  EXPECT_TRUE(f.graph.pointerDown(symbol, one));
  f.graph.pointerDragged(symbol + QPointF(30, 30), one);
  f.graph.pointerUp(symbol + QPointF(30, 30), one);

  f.graph.pointerDown(entry1, one);
  f.graph.pointerUp(entry1, one);  // a click on entry 1
  f.graph.pointerDown(entry1, one);
  f.graph.pointerUp(entry0, one);  // released on another entry: no click

  f.graph.pointerDown({300, 300}, one);
  f.graph.pointerDragged({320, 280}, one);
  f.graph.pointerUp({320, 280}, one);
  f.graph.pointerDown({300, 300}, two);
  f.graph.pointerUp({300, 300}, two);

  EXPECT_EQ(f.recorder.events,
            (QStringList{"symbol 0 0", "legend 1", "down 300,300 x1", "drag 320,280",
                         "up 320,280 x1", "down 300,300 x2", "up 300,300 x2"}));
  EXPECT_EQ(f.graph.defaultPlotSpace().xRange(), (ChartRange{0, 100}));  // the delegate said no
}

TEST(GraphPointer, PlotSpaceDragsWhenAllowedAndTheDelegateAgrees) {
  Fixture f;
  f.graph.defaultPlotSpace().setDelegate(nullptr);
  f.graph.pointerDown({300, 300}, {});
  f.graph.pointerDragged({365, 300}, {});  // 65 points = 10 x units
  f.graph.pointerUp({365, 300}, {});
  EXPECT_DOUBLE_EQ(f.graph.defaultPlotSpace().xRange().location(), -10);
  EXPECT_TRUE(f.graph.scrollWheel({0, 83}));  // 83 points = 10 y units
  EXPECT_DOUBLE_EQ(f.graph.defaultPlotSpace().yRange().location(), -10);
  f.graph.defaultPlotSpace().setAllowsUserInteraction(false);
  EXPECT_FALSE(f.graph.scrollWheel({0, 83}));
  EXPECT_FALSE(f.graph.pointerDown({300, 300}, {}));
}

TEST(GraphAnnotations, AnchoredAtDataValues) {
  Fixture f;
  ChartTextLayer text;
  text.text = "TempC\n50.0, 25.0";
  auto label = std::make_shared<ChartAnnotation>(QPointF(50, 25), text);
  label->setDisplacement({0, 20});
  const QRectF frame = label->frameInPlotArea(f.graph.defaultPlotSpace());
  EXPECT_DOUBLE_EQ(frame.center().x(), 325);
  EXPECT_DOUBLE_EQ(frame.center().y(), 207.5 + 20);  // 20 points above the point

  // A zoom box dragged left and down keeps its upper right corner at the press point.
  auto box = std::make_shared<ChartAnnotation>(QPointF(50, 25), ChartBorderedLayer{});
  box->setContentFrame(QRectF(325, 207.5, -40, -30));
  box->setContentAnchorPoint({1, 1});
  EXPECT_EQ(box->frameInPlotArea(f.graph.defaultPlotSpace()), QRectF(285, 177.5, 40, 30));
  box->setContentAnchorPoint({0, 0});
  EXPECT_EQ(box->frameInPlotArea(f.graph.defaultPlotSpace()), QRectF(325, 207.5, 40, 30));

  int redraws = 0;
  f.graph.setDisplayCallback([&redraws] { ++redraws; });
  f.graph.plotArea().addAnnotation(box);
  box->setContentFrame(QRectF(0, 0, 10, 10));
  f.graph.plotArea().removeAnnotation(box);
  f.graph.plotArea().removeAnnotation(box);
  EXPECT_EQ(redraws, 3);
  box->setContentFrame(QRectF(0, 0, 5, 5));  // no longer in the graph
  EXPECT_EQ(redraws, 3);
  EXPECT_TRUE(f.graph.plotArea().annotations().isEmpty());
}

// Content kept inside the plot area stays clear of the axis lines along its left and bottom edge,
// and of nothing along the others, and is shown only while its anchor is in the plot area.
TEST(GraphAnnotations, KeptInsideClearOfTheAxisLines) {
  Fixture f;
  f.graph.yAxis().setAxisLineStyle(ChartLineStyle{2, ChartColor::blackColor()});
  const QMarginsF margins = f.graph.axisLineMargins();
  EXPECT_EQ(margins, QMarginsF(3, 0, 0, 2.5));  // half the line and a gap of 2
  ChartTextLayer text;
  text.text = "TempC\n0.0, 0.0";
  for (const QPointF corner : {QPointF(0, 0), QPointF(100, 50)}) {
    ChartAnnotation label(corner, text);
    label.setKeepsInsidePlotArea(true);
    label.setInsideMargins(margins);
    const QRectF frame = label.frameInPlotArea(f.graph.defaultPlotSpace());
    EXPECT_TRUE(label.isShown(f.graph.defaultPlotSpace().xScaleMap(),
                              f.graph.defaultPlotSpace().yScaleMap()));  // on the area's edge
    if (corner.x() == 0) {
      EXPECT_DOUBLE_EQ(frame.left(), 3);
      EXPECT_DOUBLE_EQ(frame.top(), 2.5);  // y upward: its lower edge
    } else {
      EXPECT_DOUBLE_EQ(frame.right(), 650);
      EXPECT_DOUBLE_EQ(frame.bottom(), 415);
    }
  }
  // Its point zoomed out of view, it is not shown; content not kept inside (a zoom box) is.
  for (const QPointF outside : {QPointF(100.5, 25), QPointF(50, -0.1)}) {
    ChartAnnotation label(outside, text);
    EXPECT_TRUE(label.isShown(f.graph.defaultPlotSpace().xScaleMap(),
                              f.graph.defaultPlotSpace().yScaleMap()));
    label.setKeepsInsidePlotArea(true);
    EXPECT_FALSE(label.isShown(f.graph.defaultPlotSpace().xScaleMap(),
                               f.graph.defaultPlotSpace().yScaleMap()));
  }
}

TEST(GraphRender, DrawsSymbolsWhereTheMapPutsThem) {
  Fixture f;
  f.plots[0]->setDataLineStyle(std::nullopt);
  f.plots[1]->setDataLineStyle(std::nullopt);
  const QImage image = f.graph.imageOfLayer();
  ASSERT_EQ(image.size(), QSize(800, 600));
  for (const QPointF data : {QPointF(10, 10), QPointF(50, 25), QPointF(90, 40)}) {
    const QPointF g = f.graphPointOf(data);
    const QRgb pixel = image.pixel(int(g.x()), int(600 - g.y()));
    EXPECT_EQ(qRed(pixel), 255) << data.x();
    EXPECT_LT(qGreen(pixel), 60) << data.x();
  }
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));  // the white graph fill
}

TEST(GraphRender, LineMatchesTheSymbols) {
  // A horizontal straight line at y = 25 must fall on the row the layer's own map gives.
  Fixture f;
  f.points.series = {{{0, 25}, {100, 25}}, {}};
  f.plots[0]->reloadData();
  f.plots[0]->setPlotSymbol(std::nullopt);
  f.plots[0]->setDataLineStyle(ChartLineStyle{1, ChartColor::blackColor()});
  f.graph.xAxis().setMajorGridLineStyle(std::nullopt);
  const QImage image = f.graph.imageOfLayer();
  const double row = 600 - f.graphPointOf({50, 25}).y();
  int darkest = -1, level = 256;
  for (int y = int(row) - 4; y <= int(row) + 4; ++y) {
    const int v = qGray(image.pixel(400, y));
    if (v < level) level = v, darkest = y;
  }
  EXPECT_LE(std::abs(darkest + 0.5 - row), 1.0) << darkest << " vs " << row;
}

TEST(GraphRender, CurvedPlotsPassThroughEveryPointAndHiddenPlotsAreNotDrawn) {
  Fixture f;
  QList<QPointF> wave;
  for (int i = 0; i <= 12; ++i) wave << QPointF(4.3 + i * 7.5, 25 + 18 * std::sin(i * 0.9));
  f.points.series[0] = wave;
  f.plots[0]->reloadData();
  f.plots[0]->setPlotSymbol(std::nullopt);
  f.plots[0]->setInterpolation(ChartScatterInterpolation::Curved);
  f.plots[0]->setDataLineStyle(ChartLineStyle{2, ChartColor::blueColor()});
  f.graph.xAxis().setMajorGridLineStyle(std::nullopt);
  f.graph.yAxis().setMajorGridLineStyle(std::nullopt);
  f.plots[1]->setHidden(true);
  const QImage image = f.graph.imageOfLayer();
  // The pixel each point maps to is on the line (an end point's, where the line stops, at least
  // partly).
  for (qsizetype i = 0; i < wave.size(); ++i) {
    const QPointF g = f.graphPointOf(wave[i]);
    const QRgb pixel = image.pixel(int(g.x()), int(600 - g.y()));
    const bool end = i == 0 || i + 1 == wave.size();
    EXPECT_GT(qBlue(pixel), 200) << i;
    EXPECT_LT(qRed(pixel), end ? 200 : 140) << i;
  }
  // Between two points it bends: at the crest between the third and fourth point the curve stands
  // above the chord's midpoint, where a straight line would pass.
  const QPointF chord = f.graphPointOf((wave[1] + wave[2]) / 2);
  EXPECT_GT(qRed(image.pixel(int(chord.x()), int(600 - chord.y()))), 200);
  const QPointF hidden = f.graphPointOf({60, 5});
  EXPECT_EQ(image.pixel(int(hidden.x()), int(600 - hidden.y())), qRgb(255, 255, 255));
}

// A curve is kept between draws, and sampled again when the records, the maps or the sampling
// change.
TEST(GraphRender, KeptCurveFollowsRecordsMapsAndSampling) {
  Fixture f;
  ChartScatterPlot& plot = *f.plots[0];
  plot.setInterpolation(ChartScatterInterpolation::Curved);
  const ChartScaleMap y({0, 50}, 0, 400);
  auto fresh = [&](const ChartScaleMap& x, const ChartCurve::Sampling& sampling) {
    return ChartCurve::smoothCurve(plot.viewPoints(x, y), sampling);
  };
  const ChartScaleMap whole({0, 100}, 0, 600), zoomed({20, 40}, 0, 600);
  ChartCurve::Sampling fine, coarse;
  coarse.maxStep = 25;
  const QList<QPointF> first = plot.lineViewPoints(whole, y, fine);
  EXPECT_EQ(first, fresh(whole, fine));
  EXPECT_EQ(plot.lineViewPoints(whole, y, fine), first);
  f.points.series[0] = {{10, 40}, {30, 5}, {70, 45}, {95, 20}};
  plot.reloadData();
  EXPECT_NE(plot.lineViewPoints(whole, y, fine), first);
  EXPECT_EQ(plot.lineViewPoints(whole, y, fine), fresh(whole, fine));
  EXPECT_EQ(plot.lineViewPoints(zoomed, y, fine), fresh(zoomed, fine));
  EXPECT_EQ(plot.lineViewPoints(zoomed, y, coarse), fresh(zoomed, coarse));
  plot.setInterpolation(ChartScatterInterpolation::Linear);
  EXPECT_EQ(plot.lineViewPoints(zoomed, y, coarse), plot.viewPoints(zoomed, y));
}

TEST(GraphRender, PdfPngAndPrintShareThePath) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      << "poppler-utils (scripts/bootstrap installs it)";
  auto f = std::make_shared<Fixture>();
  ChartGraph& graph = f->graph;
  graph.setTitle("Lab");
  graph.xAxis().setTitle("Date_Time");
  graph.yAxis().setTitle("Temperature");
  graph.xAxis().setMajorIntervalLength(20);
  graph.yAxis().setMajorIntervalLength(10);
  graph.xAxis().setMajorGridLineStyle(ChartLineStyle{1, ChartColor::grayColor()});
  f->plots[0]->setInterpolation(ChartScatterInterpolation::Curved);
  auto legend = std::make_shared<ChartLegend>(graph.allPlots());
  graph.setLegend(legend);
  graph.setLegendAnchor(1);
  ChartTextLayer text{"TempC\n50, 25", {}, ChartColor::yellowColor()};
  auto label = std::make_shared<ChartAnnotation>(QPointF(50, 25), text);
  label->setDisplacement({0, 20});
  graph.plotArea().addAnnotation(label);

  const QImage png = graph.imageOfLayer();
  ASSERT_EQ(png.size(), QSize(800, 600));
  QTemporaryDir dir;
  const QString pdfPath = dir.filePath("chart.pdf");
  {
    QFile out(pdfPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(graph.dataForPDF());
  }
  const QString printPath = dir.filePath("print.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printPath);
    printer.setPageSize(QPageSize(QSizeF(800, 600), QPageSize::Point));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setFullPage(true);
    ChartHostingView view;
    view.resize(800, 600);
    view.setHostedGraph(std::shared_ptr<ChartGraph>(f, &f->graph));
    view.setPrintRect(QRectF(0, 0, 800, 600));
    view.print(printer);
    view.setHostedGraph(nullptr);
  }
  const QImage pdf = rasterisedPdf(pdfPath);
  const QImage print = rasterisedPdf(printPath);
  ASSERT_EQ(pdf.size(), png.size());
  ASSERT_EQ(print.size(), png.size());
  // Poppler's text and curve rasterising differs from Qt's by anti-aliasing and hinting alone.
  EXPECT_LE(chart_fixture::pixelsBeyondAntialiasing(png, pdf, 64), 300);
  EXPECT_LE(chart_fixture::pixelsBeyondAntialiasing(png, print, 64), 300);
  EXPECT_LE(chart_fixture::pixelsBeyondAntialiasing(pdf, print, 64), 300);
  // The value label's backing is drawn behind its text.
  const QPointF behind =
      f->graphPointOf({50, 25}) + QPointF(0, 20 + label->contentSize().height() / 2 - 1);
  const QRgb backing = png.pixel(int(behind.x()), int(600 - behind.y()));
  EXPECT_EQ(qBlue(backing), 0);
  EXPECT_GT(qRed(backing), 200);

  // An empty graph renders nothing and fails nothing.
  ChartGraph empty;
  EXPECT_TRUE(empty.imageOfLayer().isNull());
  EXPECT_TRUE(empty.dataForPDF().isEmpty());
}

// The chart's one map from data to pixels: a symbol drawn for a value stands on the pixel the map
// gives it and is hit there; grid lines stand where the map puts their ticks; a rectangle
// between two pixels converts to exactly the values the map gives them. Both axes.
TEST(GraphRender, OneMapForDrawingHitsAndZoom) {
  Fixture f;
  f.graph.defaultPlotSpace().setXRange({-3.7, 123.9});
  f.graph.defaultPlotSpace().setYRange({1013.25, -41.5});  // y reversed, fractional scales
  f.graph.xAxis().setMajorIntervalLength(25);
  f.graph.yAxis().setMajorIntervalLength(10);
  f.graph.yAxis().setMajorGridLineStyle(ChartLineStyle{1, ChartColor::blackColor()});
  f.graph.xAxis().setMajorGridLineStyle(ChartLineStyle{1, ChartColor::blackColor()});
  f.points.series = {{{3.3, 1010.1}, {47.25, 990.6}, {101.9, 975.2}}, {}};
  f.plots[0]->reloadData();
  f.plots[0]->setDataLineStyle(std::nullopt);
  ChartPlotSymbol square = ChartPlotSymbol::withShape(ChartSymbolShape::Rectangle);
  square.size = QSizeF(5, 5);
  square.lineStyle = std::nullopt;
  square.fill = ChartColor::redColor();
  f.plots[0]->setPlotSymbol(square);
  const QImage image = f.graph.imageOfLayer();
  for (const QPointF& data : f.points.series[0]) {
    const QPointF expected = f.graphPointOf(data);
    double sx = 0, sy = 0, weight = 0;
    for (int py = int(600 - expected.y()) - 6; py <= int(600 - expected.y()) + 6; ++py) {
      for (int px = int(expected.x()) - 6; px <= int(expected.x()) + 6; ++px) {
        const QRgb p = image.pixel(px, py);
        const double w = std::max(0, qRed(p) - qGreen(p)) / 255.0;
        sx += w * (px + 0.5);
        sy += w * (600 - (py + 0.5));
        weight += w;
      }
    }
    ASSERT_GT(weight, 10);
    const QPointF drawn(sx / weight, sy / weight);
    EXPECT_NEAR(drawn.x(), expected.x(), 0.2) << data.x();
    EXPECT_NEAR(drawn.y(), expected.y(), 0.2) << data.y();
    const auto hit = f.graph.symbolAt(drawn);
    ASSERT_TRUE(hit);
    EXPECT_EQ(f.points.series[0][qsizetype(hit->index)], data);
  }
  // Grid lines are one pixel wide, drawn unsmoothed: on the pixel holding the tick's position.
  const QRectF area = f.graph.plotAreaRect();
  const ChartScaleMap x = f.graph.defaultPlotSpace().xScaleMap();
  const ChartScaleMap y = f.graph.defaultPlotSpace().yScaleMap();
  for (const double v : {0.0, 25.0, 50.0, 75.0, 100.0}) {
    const double at = area.x() + x.transform(v);
    const int row = 600 - int(area.y() + 20);
    EXPECT_LT(qGray(image.pixel(int(std::lround(at)), row)), 80) << v;
    EXPECT_GT(qGray(image.pixel(int(std::lround(at)) + 2, row)), 200) << v;
  }
  for (const double v : {980.0, 1000.0}) {
    const double at = 600 - (area.y() + y.transform(v));
    const int column = int(area.x() + 20);
    EXPECT_LT(qGray(image.pixel(column, int(std::lround(at)))), 80) << v;
    EXPECT_GT(qGray(image.pixel(column, int(std::lround(at)) + 2)), 200) << v;
  }
  // A zoom box's corners become the values the same map gives them.
  const QPointF p(187.25, 301.5), q(633.75, 177.125);
  const ChartPlotSpace& space = f.graph.defaultPlotSpace();
  for (const QPointF corner : {p, q}) {
    const QPointF local = f.graph.convertToPlotArea(corner);
    const QPointF data = space.plotPointForPlotAreaViewPoint(local);
    EXPECT_EQ(data, QPointF(x.invTransform(local.x()), y.invTransform(local.y())));
    EXPECT_NEAR(f.graphPointOf(data).x(), corner.x(), 1e-9);
    EXPECT_NEAR(f.graphPointOf(data).y(), corner.y(), 1e-9);
  }
}

// Ranges without length, not numbers, or reversed across the largest floats still give a chart:
// its fill, both axis lines, and inside the plot area nothing but the symbols and the label where
// the maps put them (a range without length puts every value in the middle), with no line or text
// from a position that is not a number.
TEST(GraphRender, DegenerateRangesStayDrawable) {
  Fixture f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  f.graph.xAxis().setTitle("x");
  f.graph.yAxis().setTitle("y");
  f.graph.yAxis().setTitleLocation(nan);
  ChartTextLayer text{"label", {}, std::nullopt};
  f.graph.plotArea().addAnnotation(std::make_shared<ChartAnnotation>(QPointF(nan, 1e300), text));
  for (const ChartRange r : {ChartRange{5, 0}, ChartRange{nan, nan}, ChartRange{3.4e38, -6.8e38}}) {
    SCOPED_TRACE(testing::Message() << r.location() << " + " << r.length());
    f.graph.defaultPlotSpace().setXRange(r);
    f.graph.defaultPlotSpace().setYRange(r);
    f.graph.xAxis().setMajorIntervalLength(r.length());
    const QImage image = f.graph.imageOfLayer();
    ASSERT_EQ(image.size(), QSize(800, 600));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(795, 595), qRgb(255, 255, 255));
    // The axis lines along the plot area's left and bottom edges (painter rows count downward).
    EXPECT_LT(qGray(image.pixel(110, 300)), 160);
    EXPECT_LT(qGray(image.pixel(400, 475)), 160);
    // Where the symbols and the label may stand, in painter coordinates.
    QList<QRectF> drawn =
        ChartAnnotationPainter::paintedRects(f.graph, f.graph.plotAreaRect(), 600);
    int symbols = 0;
    for (const auto& series : f.points.series) {
      for (const QPointF& data : series) {
        const QPointF g = f.graphPointOf(data);
        if (!std::isfinite(g.x()) || !std::isfinite(g.y())) continue;
        const QRectF symbol(g.x() - 5, 600 - g.y() - 5, 10, 10);
        drawn << symbol;
        for (int y = int(symbol.top()); y <= int(symbol.bottom()); ++y)
          for (int x = int(symbol.left()); x <= int(symbol.right()); ++x)
            symbols += image.pixel(x, y) != qRgb(255, 255, 255);
      }
    }
    EXPECT_GT(symbols, 0);
    int stray = 0;
    for (int y = 60 + 3; y < 475 - 3; ++y) {
      for (int x = 110 + 3; x < 760 - 3; ++x) {
        const bool allowed = std::any_of(drawn.cbegin(), drawn.cend(), [&](const QRectF& rect) {
          return rect.adjusted(-1, -1, 1, 1).contains(x + 0.5, y + 0.5);
        });
        stray += !allowed && image.pixel(x, y) != qRgb(255, 255, 255);
      }
    }
    EXPECT_EQ(stray, 0);
  }
}

// Memory that runs out while a plot is drawn (here its records, loaded on first use) leaves the
// chart empty, its fill alone, and the next render draws it whole.
TEST(GraphRender, OutOfMemoryLeavesTheChartEmpty) {
  struct Exhausted : Points {
    bool exhausted = true;
    double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                         std::size_t index) override {
      if (exhausted) throw std::bad_alloc();
      return Points::numberForPlot(plot, field, index);
    }
  };
  Fixture f;
  Exhausted source;
  source.series = f.points.series;
  for (const auto& plot : f.plots) plot->setDataSource(&source);
  f.graph.xAxis().setTitle("Date_Time");
  QImage empty(800, 600, QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::white);
  EXPECT_EQ(chart_fixture::largestChannelDifference(f.graph.imageOfLayer(), empty), 0);
  source.exhausted = false;
  for (const auto& plot : f.plots) plot->reloadData();
  EXPECT_GT(chart_fixture::largestChannelDifference(f.graph.imageOfLayer(), empty), 200);
}

TEST(HostingView, SizesTheGraphAndTurnsMouseEventsIntoGraphPoints) {
  auto graph = std::make_shared<ChartGraph>();
  Recorder recorder;
  graph->defaultPlotSpace().setDelegate(&recorder);
  graph->defaultPlotSpace().setAllowsUserInteraction(true);
  ChartHostingView view;
  view.resize(400, 300);
  view.setHostedGraph(graph);
  EXPECT_EQ(graph->bounds(), QRectF(0, 0, 400, 300));
  view.resize(500, 300);
  QResizeEvent resize(QSize(500, 300), QSize(400, 300));
  QApplication::sendEvent(&view, &resize);
  EXPECT_EQ(graph->bounds().width(), 500);

  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 50));
  // A double click as the window system delivers it: its second press comes as a double click.
  QMouseEvent dclick(QEvent::MouseButtonDblClick, QPointF(100, 50),
                     view.mapToGlobal(QPointF(100, 50)), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(&view, &dclick);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(recorder.events.first(), "down 100,250 x1");
  EXPECT_TRUE(recorder.events.contains("down 100,250 x2"));
  EXPECT_EQ(recorder.events.last(), "up 100,250 x2");

  view.setHostedGraph(nullptr);
  graph->setTitle("no view to repaint");  // must not reach the view any more
}

TEST(HostingView, RendersOncePerChangeAndShowsTheKeptChartOtherwise) {
  auto f = std::make_shared<Fixture>();
  ChartHostingView view;
  view.resize(800, 600);
  view.setHostedGraph(std::shared_ptr<ChartGraph>(f, &f->graph));
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  EXPECT_EQ(view.chartRenderCount(), 1u);
  const QImage first = view.grab().toImage();

  // Exposure and the window's activation repaint from the kept chart.
  view.repaint();
  QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
  QApplication::sendEvent(&view, &deactivate);
  QApplication::sendEvent(&view, &activate);
  view.repaint();
  EXPECT_EQ(view.chartRenderCount(), 1u);
  EXPECT_EQ(view.grab().toImage(), first);

  // Each change of what is shown renders once, however many paints follow.
  const std::function<void()> changes[] = {
      [&] {
        f->graph.defaultPlotSpace().setXRange({0, 50});
      },
      [&] { f->plots[1]->setHidden(true); },
      [&] { f->points.series[0] << QPointF(95, 45), f->plots[0]->reloadData(); },
      [&] { view.resize(700, 500); },
  };
  quint64 expected = 1;
  for (const auto& change : changes) {
    change();
    view.repaint();
    view.repaint();
    EXPECT_EQ(view.chartRenderCount(), ++expected);
  }
  EXPECT_NE(view.grab().toImage(), first);
  view.setHostedGraph(nullptr);
}

// A recording of 2000 series over four lines: the series, their legend entries and the chart are
// built, drawn and hit.
TEST(GraphManySeries, TwoThousandColumnsDrawAndHitTest) {
  QFile file(QStringLiteral(VORN_TEST_DATA "/chart/plot_2000_columns.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  const QList<QByteArray> header = lines[0].split('\t');
  ASSERT_EQ(header.size(), 2001);
  chart_fixture::SeriesSource source;
  source.series.resize(header.size() - 1);
  for (qsizetype row = 1; row < lines.size(); ++row) {
    const QList<QByteArray> fields = lines[row].split('\t');
    for (qsizetype column = 1; column < fields.size(); ++column) {
      source.series[column - 1] << QPointF(double(row), fields[column].toDouble());
    }
  }
  auto graph = std::make_shared<ChartGraph>();
  graph->applyPlainWhiteTheme();
  graph->defaultPlotSpace().setXRange({1, 3});
  graph->defaultPlotSpace().setYRange({0, 50});
  for (qsizetype i = 0; i + 1 < header.size(); ++i) {
    auto plot = std::make_shared<ChartScatterPlot>();
    plot->setIdentifier(int(i));
    plot->setTitle(QString::fromLatin1(header[i + 1]));
    plot->setInterpolation(ChartScatterInterpolation::Curved);
    ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape::Ellipse);
    symbol.fill = ChartColor::blueColor();
    plot->setPlotSymbol(symbol);
    plot->setDataSource(&source);
    graph->addPlot(plot);
  }
  auto legend = std::make_shared<ChartLegend>(graph->allPlots());
  legend->setNumberOfRows(1);
  graph->setLegend(legend);
  ChartHostingView view;
  view.resize(960, 592);
  view.setHostedGraph(graph);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QApplication::processEvents();
  EXPECT_EQ(view.chartRenderCount(), 1u);

  // The one row wraps within the chart's width, in the plots' order, under the plot area; so many
  // rows cannot all fit, and the first that do are shown, each where a click finds it.
  const ChartGraphLayout l = graph->layout();
  const ChartLegendLayout& layout = l.legend;
  ASSERT_EQ(layout.entries.size(), 2000);
  EXPECT_GT(layout.rows, 1);
  EXPECT_GE(l.legendFrame->left(), 0);
  EXPECT_LE(l.legendFrame->right(), 960);
  EXPECT_LE(l.legendFrame->bottom(), l.plotArea.y());
  qsizetype shown = 0;
  while (shown < layout.entries.size() && !layout.entries[shown].isNull()) ++shown;
  EXPECT_GT(shown, layout.columns);
  for (qsizetype i = 0; i < layout.entries.size(); ++i) {
    if (i >= shown) {
      ASSERT_TRUE(layout.entries[i].isNull()) << i;
      continue;
    }
    if (i % layout.columns != 0) {
      ASSERT_GT(layout.entries[i].left(), layout.entries[i - 1].right()) << i;
    }
    if (i % 7 == 0) {
      ASSERT_EQ(graph->legendEntryAt(layout.entries[i].center() + l.legendFrame->topLeft()), i);
    }
  }
  view.setHostedGraph(nullptr);
}
