#include "ChartFixtureGraphs.h"

#include "chart/ChartHostingView.h"
#include "chart/ChartRenderJob.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using chart_fixture::RecordingChart;

constexpr QSize kSize(960, 592);

// The recording chart with 2100 short curved series more, each with symbols (the legend keeps the
// first five): a chart the view draws in steps.
struct ManySeriesChart : RecordingChart {
  ManySeriesChart() : RecordingChart(false) {
    for (int s = 5; s < 2105; ++s) {
      QList<QPointF> curve;
      for (int i = 0; i < 4; ++i) curve << QPointF(s + 20 * i, (s * 7 + i * 13) % 90);
      source.series << curve;
      auto plot = std::make_shared<ChartScatterPlot>();
      plot->setIdentifier(s);
      plot->setTitle(QStringLiteral("S%1").arg(s));
      plot->setDataLineStyle(ChartLineStyle{1.75, ChartColor(s % 3 / 2.0, s % 5 / 4.0, 0.5)});
      plot->setInterpolation(ChartScatterInterpolation::Curved);
      ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape::Rectangle);
      symbol.size = QSizeF(5, 5);
      symbol.fill = ChartColor::blueColor().colorWithAlphaComponent(0.5);
      plot->setPlotSymbol(symbol);
      plot->setDataSource(&source);
      graph.addPlot(plot);
      plots << plot;
    }
  }
};

// renderInto's chart without annotations, as the view keeps it.
QImage oneGo(const ChartGraph& graph) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  graph.renderInto(image, QRectF(QPointF(0, 0), QSizeF(kSize)), QSizeF(kSize), false);
  return image;
}

// What the window shows, as the window system has it after the view's last paints.
QImage shown(ChartHostingView& view) {
  QApplication::processEvents();
  return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fullRender(const ChartGraph& graph) {
  return graph.imageOfLayer().convertToFormat(QImage::Format_RGB32);
}

std::shared_ptr<ChartGraph> hosted(const std::shared_ptr<ManySeriesChart>& chart) {
  return std::shared_ptr<ChartGraph>(chart, &chart->graph);
}

// A view of `chart` in steps of `budget`, its steps started by a paint before it is shown.
std::unique_ptr<ChartHostingView> steppingView(const std::shared_ptr<ManySeriesChart>& chart,
                                               qsizetype budget) {
  auto view = std::make_unique<ChartHostingView>();
  view->resize(kSize);
  view->setRenderStepBudget(budget);
  view->setHostedGraph(hosted(chart));
  view->grab();
  return view;
}

// Shows the view until its chart is rendered; answers what the window then shows.
QImage shownWhenRendered(ChartHostingView& view) {
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return {};
  if (!QTest::qWaitFor([&] { return view.chartRenderCount() > 0; }, 10000)) return {};
  return shown(view);
}

// However small or large the steps, with lines, symbols or both, the finished image is the one
// render in one go.
TEST(ChartRenderJob, StepsFinishAsOneRenderDraws) {
  EXPECT_FALSE(ChartRenderJob::suits(RecordingChart(true).graph));
  const struct {
    const char* name;
    qsizetype budget;
    bool lines, symbols;
    int leastSteps;
  } cases[] = {
      {"a plot a step", 1, true, true, 4000},
      {"some plots a step", 3000, true, true, 10},
      {"symbols alone", 3000, false, true, 5},
      {"lines alone", 3000, true, false, 5},
      {"all in one step", ChartRenderJob::kDefaultStepBudget, true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto chart = std::make_shared<ManySeriesChart>();
    chart->plots[7]->setHidden(true);
    for (const auto& plot : chart->plots) {
      if (!c.lines) plot->setDataLineStyle(std::nullopt);
      if (!c.symbols) plot->setPlotSymbol(std::nullopt);
    }
    ASSERT_TRUE(ChartRenderJob::suits(chart->graph));
    ChartRenderJob job(hosted(chart), kSize, QSizeF(kSize));
    int steps = 1;
    while (!job.step(c.budget)) ++steps;
    EXPECT_GE(steps, c.leastSteps);
    EXPECT_TRUE(job.isComplete());
    EXPECT_EQ(job.image(), oneGo(chart->graph));
  }
}

// The view draws a chart of many plots over turns of the event loop: a zero-time timer posted
// after its first paint fires before the chart is complete, and the window then shows what one
// render draws.
TEST(ChartRenderJob, ViewLetsTheLoopRunBetweenSteps) {
  auto chart = std::make_shared<ManySeriesChart>();
  const auto view = steppingView(chart, 20000);
  ASSERT_TRUE(view->isRenderingInSteps());
  bool fired = false;
  quint64 rendersWhenFired = 0;
  bool steppingWhenFired = false;
  QTimer::singleShot(0, view.get(), [&] {
    fired = true;
    rendersWhenFired = view->chartRenderCount();
    steppingWhenFired = view->isRenderingInSteps();
  });
  EXPECT_EQ(shownWhenRendered(*view), fullRender(chart->graph));
  EXPECT_TRUE(fired);
  EXPECT_EQ(rendersWhenFired, 0u);
  EXPECT_TRUE(steppingWhenFired);
  EXPECT_FALSE(view->isRenderingInSteps());
  EXPECT_EQ(view->chartRenderCount(), 1u);
}

// A change while the steps run drops them and draws the changed chart from the start; a view
// destroyed on the way stops its steps.
TEST(ChartRenderJob, ChangeMidwayStartsAgain) {
  auto chart = std::make_shared<ManySeriesChart>();
  const auto view = steppingView(chart, 20000);
  ASSERT_TRUE(view->isRenderingInSteps());
  QApplication::processEvents();
  chart->plots[0]->setHidden(true);
  chart->plots[1000]->setHidden(true);
  EXPECT_FALSE(view->isRenderingInSteps());
  EXPECT_EQ(shownWhenRendered(*view), fullRender(chart->graph));
  EXPECT_EQ(view->chartRenderCount(), 1u);

  auto destroyed = steppingView(chart, 20000);
  ASSERT_TRUE(destroyed->isRenderingInSteps());
  destroyed.reset();
  QTest::qWait(50);
}

}  // namespace
