#include "ChartFixtureGraphs.h"

#include "chart/ChartHostingView.h"
#include "chart/ChartPlotArea.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the window shows, as the window system has it after the view's last paints.
QImage shown(ChartHostingView& view) {
  QApplication::processEvents();
  return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fullRender(const ChartGraph& graph) {
  return graph.imageOfLayer().convertToFormat(QImage::Format_RGB32);
}

std::shared_ptr<ChartAnnotation> zoomBox(QPointF anchor) {
  ChartBorderedLayer box;
  box.borderLineStyle = ChartLineStyle{1.0, ChartColor::darkGrayColor()};
  box.fill = ChartColor::blueColor().colorWithAlphaComponent(0.2);
  return std::make_shared<ChartAnnotation>(anchor, box);
}

// A zoom box dragged across the chart and a value label: each shows over the kept chart as a full
// render draws it, and the chart is not rendered again until its ranges change.
TEST(HostingViewOverlay, AnnotationsShowOverTheKeptChartWithoutRenderingIt) {
  auto chart = std::make_shared<chart_fixture::RecordingChart>(false);
  ChartGraph& graph = chart->graph;
  ChartHostingView view;
  view.resize(960, 592);
  view.setHostedGraph(std::shared_ptr<ChartGraph>(chart, &graph));
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QImage plain = shown(view);
  ASSERT_EQ(view.chartRenderCount(), 1u);
  ASSERT_EQ(plain, fullRender(graph));

  auto box = zoomBox(QPointF(1800, 45));
  graph.plotArea().addAnnotation(box);
  // Dragged right and up, then back past the press point to the left and down.
  for (const QPointF corner : {QPointF(40, 30), QPointF(160, 90), QPointF(300, 200),
                               QPointF(-120, -60), QPointF(-250, -150)}) {
    SCOPED_TRACE(corner.x());
    box->setContentFrame(QRectF(QPointF(0, 0), QSizeF(corner.x(), corner.y())));
    box->setContentAnchorPoint(QPointF(corner.x() < 0, corner.y() < 0));
    const QImage image = shown(view);
    EXPECT_EQ(view.chartRenderCount(), 1u);
    EXPECT_EQ(image, fullRender(graph));
    EXPECT_NE(image, plain);
  }

  auto label = std::make_shared<ChartAnnotation>(
      QPointF(600, 60),
      ChartTextLayer{"TempC\n12:10:00 PM, 23.5", chart_fixture::centred("Helvetica-Bold", 12),
                     ChartColor::whiteColor().colorWithAlphaComponent(0.75)});
  label->setDisplacement({0, 20});
  graph.plotArea().addAnnotation(label);
  EXPECT_EQ(shown(view), fullRender(graph));
  graph.plotArea().removeAnnotation(box);
  EXPECT_EQ(shown(view), fullRender(graph));
  graph.plotArea().removeAnnotation(label);
  EXPECT_EQ(shown(view), plain);
  EXPECT_EQ(view.chartRenderCount(), 1u);

  // A zoom changes the ranges: rendered once more, with the label moved along its anchor.
  graph.plotArea().addAnnotation(label);
  graph.defaultPlotSpace().setXRange({300, 1800});
  EXPECT_EQ(shown(view), fullRender(graph));
  EXPECT_EQ(view.chartRenderCount(), 2u);
  view.setHostedGraph(nullptr);
}

}  // namespace
