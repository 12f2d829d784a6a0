#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

#include "ZoneAndLocale.h"
#include "chart/ChartAnnotation.h"
#include "chart/ChartAnnotationPainter.h"
#include "chart/ChartAxis.h"
#include "chart/ChartAxisLabels.h"
#include "chart/ChartGraph.h"
#include "chart/ChartHostingView.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPlotArea.h"
#include "chart/ChartScaleMap.h"
#include "chart/ChartScatterPlot.h"
#include "platform/window/DelegatingWindow.h"
#include "plot/VORNTempPlotter.h"

namespace {

// What an image of a graph shows inside a rectangle of graph coordinates (y upward).
struct Drawn {
  int coloured = 0;  // pixels of a colour far from grey: series' lines, symbols and swatches
  int dark = 0;      // pixels near black or mid grey: text, axis and grid lines
  int other = 0;     // neither white nor those
};
Drawn drawnIn(const QImage& image, const QRectF& graphRect) {
  Drawn out;
  const QRect rect = QRectF(graphRect.x(), image.height() - graphRect.y() - graphRect.height(),
                            graphRect.width(), graphRect.height())
                         .toAlignedRect()
                         .intersected(image.rect());
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int spread =
          std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
      if (spread > 60) {
        ++out.coloured;
      } else if (qGray(p) < 160) {
        ++out.dark;
      } else if (p != qRgb(255, 255, 255)) {
        ++out.other;
      }
    }
  }
  return out;
}

// The plot area's inside, clear of its edges' axis lines and ticks.
QRectF insideThePlotArea(const ChartGraph& graph) {
  return graph.plotAreaRect().adjusted(6, 6, -6, -6);
}

// A recording plot of three readings a minute apart, shown at its window's size.
class PlotInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    useZoneAndLocale("UTC", "en_US");
    plot = VORNTempPlotter::initWithDataFile(
        QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/defaults.xls")), "VORN Plot - 1");
    view = plot->window()->findChild<ChartHostingView*>("graphView");
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph().bounds().width() > 300; }, 10000));
  }
  void TearDown() override { plot->closePlot(); }

  ChartGraph& graph() { return *plot->chartGraph(); }
  ChartRange xRange() { return graph().defaultPlotSpace().xRange(); }
  ChartRange yRange() { return graph().defaultPlotSpace().yRange(); }
  std::shared_ptr<ChartScatterPlot> series(int i) { return graph().plotWithIdentifier(i); }

  // The view's point for plot-area fractions (0, 0 bottom left).
  QPoint atFraction(double fx, double fy) {
    const QRectF area = graph().plotAreaRect();
    return toView(QPointF(area.x() + fx * area.width(), area.y() + fy * area.height()));
  }
  QPoint toView(QPointF graphPoint) {
    return QPoint(int(std::lround(graphPoint.x())),
                  int(std::lround(view->height() - graphPoint.y())));
  }
  // The view's point of a series' point.
  QPoint atData(double x, double y) {
    const QPointF inArea = graph().defaultPlotSpace().plotAreaViewPointForPlotPoint({x, y});
    return toView(graph().convertFromPlotArea(inArea));
  }
  // What a window system delivers for a double click: press, release, double click, release.
  void doubleClick(QPoint at) {
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), view->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &second);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
  QList<std::shared_ptr<ChartAnnotation>> annotations() { return graph().plotArea().annotations(); }
  QString labelText() {
    for (const auto& a : annotations())
      if (auto* text = std::get_if<ChartTextLayer>(&a->content())) return text->text;
    return QString();
  }

  std::shared_ptr<VORNTempPlotter> plot;
  ChartHostingView* view = nullptr;
};

TEST_F(PlotInteraction, OpensZoomedOutWithTheRecordingTitles) {
  EXPECT_LE(xRange().minLimit(), 0.0);
  EXPECT_GE(xRange().maxLimit(), 120.0);
  EXPECT_EQ(graph().title(), "VORN Plot: Lab 1\nTuesday June 04, 2019");
  EXPECT_EQ(graph().yAxis().title(), "Temperature (Deg C, F), Rel. Humidity (%)");
  EXPECT_EQ(graph().xAxis().title(), "Date_Time");
  ASSERT_TRUE(graph().legend());
}

TEST_F(PlotInteraction, DragZoomsBothAxesAndDoubleClickZoomsOut) {
  const ChartRange wholeX = xRange(), wholeY = yRange();
  QTest::mousePress(view, Qt::LeftButton, {}, atFraction(0.3, 0.3));
  QTest::mouseMove(view, atFraction(0.5, 0.6));
  ASSERT_TRUE(plot->zoomAnnotation());
  const auto& box = std::get<ChartBorderedLayer>(plot->zoomAnnotation()->content());
  EXPECT_GT(box.frame.width(), 0);
  EXPECT_EQ(box.fill, ChartColor::blueColor().colorWithAlphaComponent(0.2));
  EXPECT_EQ(box.borderLineStyle, (ChartLineStyle{1.0, ChartColor::darkGrayColor()}));
  QTest::mouseRelease(view, Qt::LeftButton, {}, atFraction(0.5, 0.6));
  EXPECT_FALSE(plot->zoomAnnotation());
  EXPECT_TRUE(annotations().isEmpty());
  EXPECT_LT(xRange().length(), wholeX.length());
  EXPECT_LT(yRange().length(), wholeY.length());

  doubleClick(atFraction(0.5, 0.5));
  EXPECT_EQ(xRange(), wholeX);
  EXPECT_EQ(yRange(), wholeY);
  EXPECT_FALSE(plot->zoomAnnotation());
}

// The chart is rendered once when the zoom is done, never while the box follows the pointer.
TEST_F(PlotInteraction, ADragDrawsOnlyTheBoxOverTheKeptChart) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->chartRenderCount() > 0; }, 10000));
  QApplication::processEvents();
  const quint64 renders = view->chartRenderCount();
  const QImage before = view->grab().toImage();
  const QPoint from = atFraction(0.3, 0.3), to = atFraction(0.6, 0.7);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  for (int i = 1; i <= 10; ++i) QTest::mouseMove(view, from + (to - from) * i / 10);
  QApplication::processEvents();
  const QImage during = view->grab().toImage();
  EXPECT_EQ(view->chartRenderCount(), renders);
  // Blue at alpha 0.2 over the white chart inside the box; the chart as it was outside it.
  const QRect box = QRect(from, to).normalized();
  int tinted = 0, changedOutside = 0;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      const QRgb was = before.pixel(x, y), is = during.pixel(x, y);
      if (box.adjusted(2, 2, -2, -2).contains(x, y)) {
        tinted += was == qRgb(255, 255, 255) && is == qRgb(204, 204, 255);
      } else if (!box.adjusted(-2, -2, 2, 2).contains(x, y)) {
        changedOutside += was != is;
      }
    }
  }
  EXPECT_GT(tinted, box.width() * box.height() / 2);
  EXPECT_EQ(changedOutside, 0);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  QApplication::processEvents();
  EXPECT_EQ(view->chartRenderCount(), renders + 1);
}

TEST_F(PlotInteraction, DraggingLeftAndDownKeepsThePressCornerAndStopsAtTheEdge) {
  QTest::mousePress(view, Qt::LeftButton, {}, atFraction(0.5, 0.5));
  QTest::mouseMove(view, QPoint(2, view->height() - 2));
  const auto annotation = plot->zoomAnnotation();
  ASSERT_TRUE(annotation);
  EXPECT_EQ(annotation->contentAnchorPoint(), QPointF(1, 1));
  const QRectF frame = std::get<ChartBorderedLayer>(annotation->content()).frame;
  const QRectF area = graph().plotAreaBounds();
  EXPECT_NEAR(frame.width(), -area.width() / 2, 1.5);
  EXPECT_NEAR(frame.height(), -area.height() / 2, 1.5);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(2, view->height() - 2));
  // The zoom uses the release point itself: x stops at the data, y does not.
  EXPECT_GE(xRange().minLimit(), -0.001);
}

TEST_F(PlotInteraction, AClickWithoutMovementOrOutsideThePlotAreaChangesNothing) {
  const ChartRange wholeX = xRange();
  QTest::mouseClick(view, Qt::LeftButton, {}, atFraction(0.4, 0.4));
  EXPECT_EQ(xRange(), wholeX);
  // A double click outside the plot area does not zoom out.
  QTest::mousePress(view, Qt::LeftButton, {}, atFraction(0.3, 0.3));
  QTest::mouseMove(view, atFraction(0.6, 0.6));
  QTest::mouseRelease(view, Qt::LeftButton, {}, atFraction(0.6, 0.6));
  const ChartRange zoomed = xRange();
  doubleClick(QPoint(3, 3));
  EXPECT_EQ(xRange(), zoomed);
  plot->PlotZoomOut();
  EXPECT_EQ(xRange(), wholeX);
  EXPECT_FALSE(plot->zoomAnnotation());
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(plot->zoomAnnotation());
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(3, 3));
}

TEST_F(PlotInteraction, ClickOnASymbolLabelsItAndASecondClickRemovesTheLabel) {
  // TempF's first point: 0 seconds, 69.8.
  const QPoint point = atData(0.0, 69.8);
  QTest::mouseClick(view, Qt::LeftButton, {}, point);
  EXPECT_FALSE(plot->zoomAnnotation());
  ASSERT_EQ(annotations().size(), 1);
  EXPECT_EQ(labelText(), "TempF\n10:00:00 AM, 69.8");
  EXPECT_EQ(annotations().first()->displacement(), QPointF(0, 20));
  EXPECT_EQ(annotations().first()->anchorPlotPoint(), QPointF(0.0, 69.8));

  plot->plotSymbolWasSelectedAtRecordIndex(*series(0), 2);
  EXPECT_EQ(labelText(), "TempC\n10:02:00 AM, 23");
  ASSERT_EQ(annotations().size(), 1);
  plot->plotSymbolWasSelectedAtRecordIndex(*series(0), 2);
  EXPECT_TRUE(annotations().isEmpty());
}

// Every point's label: its lower edge 20 points above the point (a label of three lines once
// covered it), moved inward where it would leave the plot area, over a translucent white backing.
TEST_F(PlotInteraction, ValueLabelsStandAboveTheirPointsInsideThePlotArea) {
  for (const QSizeF size : {QSizeF(920, 600), QSizeF(960, 640), QSizeF(500, 400)}) {
    graph().setBounds(QRectF(QPointF(0, 0), size));
    const QRectF area = graph().plotAreaBounds();
    int moved = 0;
    for (int s = 0; s < 5; ++s) {
      for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << size.width() << " wide, series " << s << " point " << i);
        plot->plotSymbolWasSelectedAtRecordIndex(*series(s), i);
        ASSERT_EQ(annotations().size(), 1);
        const ChartAnnotation& label = *annotations().first();
        const auto& layer = std::get<ChartTextLayer>(label.content());
        ASSERT_TRUE(layer.backgroundFill);
        EXPECT_EQ(layer.backgroundFill->colorWithAlphaComponent(1), ChartColor::whiteColor());
        EXPECT_LT(layer.backgroundFill->alpha(), 1);
        EXPECT_EQ(label.displacement(), QPointF(0, 20));
        const QPointF at =
            graph().defaultPlotSpace().plotAreaViewPointForPlotPoint(label.anchorPlotPoint());
        const QRectF frame = label.frameInPlotArea(graph().defaultPlotSpace());
        EXPECT_GE(frame.left(), area.left() - 1e-9);
        EXPECT_LE(frame.right(), area.right() + 1e-9);
        EXPECT_GE(frame.top(), area.top() - 1e-9);  // y upward: top() is the lower edge
        EXPECT_LE(frame.bottom(), area.bottom() + 1e-9);
        // At the left edge it stays clear of the y axis line.
        EXPECT_GE(frame.left(), area.left() + graph().axisLineMargins().left() - 1e-9);
        const bool atSide =
            std::abs(frame.left() - area.left() - graph().axisLineMargins().left()) < 1e-9 ||
            std::abs(frame.right() - area.right()) < 1e-9;
        if (!atSide) {
          EXPECT_NEAR(frame.center().x(), at.x(), 1e-9);
        }
        // Under the top of the area the label stands as far below its point.
        const bool below = frame.bottom() < at.y();
        if (below) {
          EXPECT_NEAR(frame.bottom(), at.y() - 20, 1e-9);
        } else {
          EXPECT_NEAR(frame.top(), at.y() + 20, 1e-9);
        }
        moved += atSide || below;
        plot->plotSymbolWasSelectedAtRecordIndex(*series(s), i);
      }
    }
    EXPECT_GT(moved, 0);
  }
}

// A zoom-in keeps the label anchored at its point: drawn while the point is in view, not drawn at
// all (rather than in a corner, as if it labelled a point there) once the zoom leaves the point
// outside. A zoom-out removes it.
TEST_F(PlotInteraction, ZoomInKeepsTheLabelAtItsPointAndZoomOutRemovesIt) {
  plot->plotSymbolWasSelectedAtRecordIndex(*series(4), 1);  // RelHum% at 60 seconds
  ASSERT_EQ(annotations().size(), 1);
  const QPointF anchor = annotations().first()->anchorPlotPoint();
  auto drawsTheLabel = [&] {
    const QSizeF size = graph().bounds().size();
    QImage without(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    without.fill(Qt::transparent);
    graph().renderInto(without, QRectF(QPointF(0, 0), size), size, false);
    return graph().imageOfLayer() != without;
  };
  auto paintedRects = [&] {
    return ChartAnnotationPainter::paintedRects(graph(), graph().plotAreaRect(),
                                                graph().bounds().height());
  };
  auto zoom = [&](QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  };
  EXPECT_TRUE(drawsTheLabel());
  zoom(atFraction(0.1, 0.1), atFraction(0.9, 0.9));
  ASSERT_EQ(annotations().size(), 1);
  EXPECT_TRUE(drawsTheLabel());
  EXPECT_EQ(paintedRects().size(), 1);

  zoom(atFraction(0.02, 0.05), atFraction(0.3, 0.95));  // left of the point
  ASSERT_LT(xRange().maxLimit(), anchor.x());
  ASSERT_EQ(annotations().size(), 1);
  EXPECT_EQ(annotations().first()->anchorPlotPoint(), anchor);
  EXPECT_FALSE(drawsTheLabel());
  EXPECT_TRUE(paintedRects().isEmpty());  // nor does the view draw it over the kept chart

  plot->PlotZoomOut();
  EXPECT_TRUE(annotations().isEmpty());
}

TEST_F(PlotInteraction, LegendClicksHideAndShowSeriesAndRetitleTheYAxis) {
  ChartLegend& legend = *graph().legend();
  plot->plotSymbolWasSelectedAtRecordIndex(*series(0), 0);
  plot->legendEntryWasSelected(legend, *series(1));
  plot->legendEntryWasSelected(legend, *series(3));
  EXPECT_TRUE(series(1)->isHidden());
  EXPECT_TRUE(annotations().isEmpty());
  EXPECT_EQ(graph().yAxis().title(), "Temperature (Deg C), Rel. Humidity (%)");
  // Only Celsius and humidity remain: the y range no longer reaches the Fahrenheit values.
  EXPECT_LT(yRange().maxLimit(), 69.8);

  plot->legendEntryWasSelected(legend, *series(0));
  plot->legendEntryWasSelected(legend, *series(2));
  EXPECT_EQ(graph().yAxis().title(), "Relative Humidity (%)");

  plot->legendEntryWasSelected(legend, *series(4));
  EXPECT_EQ(graph().yAxis().title(), "");
  // Every series hidden: the plot area shows no series, the legend still shows their swatches.
  const QImage image = graph().imageOfLayer();
  EXPECT_EQ(drawnIn(image, insideThePlotArea(graph())).coloured, 0);
  EXPECT_GT(drawnIn(image, *graph().layout().legendFrame).coloured, 0);
  EXPECT_GT(drawnIn(image, graph().layout().title).dark, 0);

  plot->legendEntryWasSelected(legend, *series(1));
  EXPECT_FALSE(series(1)->isHidden());
  EXPECT_EQ(graph().yAxis().title(), "Temperature (Deg F)");
}

TEST_F(PlotInteraction, AClickOnALegendEntryTogglesItsSeriesAndStartsNoZoomBox) {
  const std::optional<QRectF> legendFrame = graph().layout().legendFrame;
  ASSERT_TRUE(legendFrame);
  const QRectF entry = graph().legend()->layout().entries.at(1);  // TempF
  const QPoint at = toView(legendFrame->topLeft() + entry.center());
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  EXPECT_FALSE(plot->zoomAnnotation());
  QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  EXPECT_TRUE(series(1)->isHidden());
  EXPECT_EQ(graph().yAxis().title(), "Temperature (Deg C, F), Rel. Humidity (%)");
  QTest::mouseClick(view, Qt::LeftButton, {}, at);
  EXPECT_FALSE(series(1)->isHidden());
}

TEST(PlotWithoutData, AnUnplottableFileDrawsAnEmptyChartAndZoomsOut) {
  auto plot = VORNTempPlotter::initWithDataFile(
      QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/all_off.xls")), "VORN Plot - 2");
  ASSERT_TRUE(plot->chartGraph());
  EXPECT_TRUE(plot->chartGraph()->allPlots().isEmpty());
  ChartGraph& graph = *plot->chartGraph();
  graph.setBounds(QRectF(0, 0, 400, 300));
  // A white chart with the theme's grey axis lines along the plot area's left and bottom edges and
  // nothing else: no title (the file gave none), no series, and no tick labels that would show
  // the reference date or a made-up range.
  auto expectAnEmptyChart = [&] {
    const QImage image = graph.imageOfLayer();
    const ChartGraphLayout layout = graph.layout();
    const QRectF& area = layout.plotArea;
    auto all = [](const Drawn& d) { return d.coloured + d.dark + d.other; };
    const Drawn yLine = drawnIn(image, QRectF(area.x() - 2, area.y() - 2, 4, area.height() + 4));
    const Drawn xLine = drawnIn(image, QRectF(area.x() + 2, area.y() - 2, area.width(), 4));
    EXPECT_GT(yLine.dark, area.height() / 2);
    EXPECT_GT(xLine.dark, area.width() / 2);
    EXPECT_EQ(all(drawnIn(image, graph.bounds())), all(yLine) + all(xLine));
    for (ChartAxis* axis : {&graph.xAxis(), &graph.yAxis()}) {
      const bool isX = axis == &graph.xAxis();
      const ChartRange range =
          isX ? graph.defaultPlotSpace().xRange() : graph.defaultPlotSpace().yRange();
      const ChartScaleMap map(range, 0, isX ? area.width() : area.height());
      EXPECT_TRUE(ChartAxisLabels::layout(*axis, axis->ticks(range), map, layout).isEmpty());
    }
  };
  plot->PlotZoomOut();
  expectAnEmptyChart();
  plot->PlotZoomOut();
  expectAnEmptyChart();
  plot->closePlot();
}

// Values too close for their magnitude once made the tick loop run for ever, and values whose span
// overflows a double left every point off the chart.
TEST(PlotExtremeValues, EveryValueIsOnTheChartWithAFewTicks) {
  useZoneAndLocale("UTC", "en_US");
  const struct {
    const char* file;
    QList<double> values;
  } cases[] = {
      {"plot_y_2e15_constant.txt", {2e15}},
      {"plot_y_near_equal_1e16.txt", {1e16, 1e16 + 2, 1e16 + 4, 1e16 + 6}},
      {"plot_y_span_overflows.txt", {1e308, -1e308, 1.7e308, 4e-320, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto plot = VORNTempPlotter::initWithDataFile(
        QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/") + QLatin1String(c.file)),
        "VORN Plot - 3");
    ASSERT_TRUE(plot->chartGraph());
    ChartGraph& graph = *plot->chartGraph();
    graph.setBounds(QRectF(0, 0, 920, 600));
    const ChartRange y = graph.defaultPlotSpace().yRange();
    const ChartGraphLayout layout = graph.layout();
    const ChartScaleMap map(y, 0, layout.plotArea.height());
    for (const double v : c.values) {
      EXPECT_GE(map.transform(v), 0) << v;
      EXPECT_LE(map.transform(v), layout.plotArea.height()) << v;
    }
    // Every point is drawn (its symbol, its line) where the map puts it.
    const QImage image = graph.imageOfLayer();
    const ChartScaleMap x = graph.defaultPlotSpace().xScaleMap();
    for (const auto& series : graph.allPlots()) {
      for (const QPointF& point : series->records()) {
        const QPointF at =
            layout.plotArea.topLeft() + QPointF(x.transform(point.x()), map.transform(point.y()));
        EXPECT_GT(drawnIn(image, QRectF(at - QPointF(2, 2), QSizeF(4, 4))).coloured, 0)
            << point.x() << ", " << point.y();
      }
    }
    const ChartTicks ticks = graph.yAxis().ticks(y);
    EXPECT_GE(ticks.major.size(), 2);
    EXPECT_LE(ticks.major.size(), 12);
    const QList<ChartAxisLabel> labels = ChartAxisLabels::layout(graph.yAxis(), ticks, map, layout);
    EXPECT_FALSE(labels.isEmpty());
    plot->closePlot();
  }
}

}  // namespace
