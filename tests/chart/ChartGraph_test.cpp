#include "chart/ChartGraph.h"
#include "chart/ChartAnnotation.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLegendDelegate.h"
#include "chart/ChartPlotSpaceDelegate.h"
#include "chart/ChartScatterDataSource.h"
#include "chart/ChartScatterPlot.h"
#include "chart/ChartScatterPlotDelegate.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Points : ChartScatterDataSource {
  QList<QList<QPointF>> series;
  std::size_t numberOfRecordsForPlot(const ChartScatterPlot& plot) override {
    return std::size_t(series.value(plot.identifier().toInt()).size());
  }
  double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                       std::size_t index) override {
    const QPointF p = series[plot.identifier().toInt()][qsizetype(index)];
    return field == ChartScatterField::X ? p.x() : p.y();
  }
};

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
  EXPECT_DOUBLE_EQ(f.graph.defaultPlotSpace().xRange().location, -10);
  EXPECT_TRUE(f.graph.scrollWheel({0, 83}));  // 83 points = 10 y units
  EXPECT_DOUBLE_EQ(f.graph.defaultPlotSpace().yRange().location, -10);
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
  // A horizontal straight line at y = 25 is drawn by QCustomPlot; it must fall on the row the
  // layer's own map gives.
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

TEST(GraphRender, CurvedPlotsAndHiddenPlots) {
  Fixture f;
  f.plots[0]->setInterpolation(ChartScatterInterpolation::Curved);
  f.plots[1]->setHidden(true);
  const QImage image = f.graph.imageOfLayer();
  const QPointF hidden = f.graphPointOf({60, 5});
  EXPECT_EQ(qGreen(image.pixel(int(hidden.x()), int(600 - hidden.y()))), 255);  // white
  EXPECT_NE(image.pixel(int(hidden.x()), int(600 - hidden.y())), qRgb(0, 255, 0));
}

TEST(GraphRender, PdfPngAndPrintShareThePath) {
  Fixture f;
  f.graph.setTitle("Lab");
  auto legend = std::make_shared<ChartLegend>(f.graph.allPlots());
  f.graph.setLegend(legend);
  f.graph.plotArea().addAnnotation(std::make_shared<ChartAnnotation>(
      QPointF(50, 25), ChartTextLayer{"label", {}, std::nullopt}));
  const QByteArray pdf = f.graph.dataForPDF();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_FALSE(f.graph.imageOfLayer().isNull());

  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("print.pdf"));
  ChartHostingView view;
  view.resize(800, 600);
  view.setHostedGraph(std::make_shared<ChartGraph>(QRectF(0, 0, 10, 10)));
  view.setPrintRect(QRectF(0, 0, 300, 200));
  view.print(printer);
  EXPECT_GT(QFileInfo(dir.filePath("print.pdf")).size(), 100);

  // An empty graph renders nothing and fails nothing.
  ChartGraph empty;
  EXPECT_TRUE(empty.imageOfLayer().isNull());
  EXPECT_TRUE(empty.dataForPDF().isEmpty());
}

TEST(GraphRender, DegenerateRangesStayDrawable) {
  Fixture f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  f.graph.xAxis().setTitle("x");
  f.graph.yAxis().setTitle("y");
  f.graph.yAxis().setTitleLocation(nan);
  ChartTextLayer text{"label", {}, std::nullopt};
  f.graph.plotArea().addAnnotation(std::make_shared<ChartAnnotation>(QPointF(nan, 1e300), text));
  for (const ChartRange r : {ChartRange{5, 0}, ChartRange{nan, nan}, ChartRange{3.4e38, -6.8e38}}) {
    f.graph.defaultPlotSpace().setXRange(r);
    f.graph.defaultPlotSpace().setYRange(r);
    f.graph.xAxis().setMajorIntervalLength(r.length);
    EXPECT_EQ(f.graph.imageOfLayer().size(), QSize(800, 600));
  }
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
