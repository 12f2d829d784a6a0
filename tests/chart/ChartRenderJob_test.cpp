#include "ChartFixtureGraphs.h"
#include "RasterisedPdf.h"

#include "chart/ChartHostingView.h"
#include "chart/ChartOutputJob.h"
#include "chart/ChartRenderJob.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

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

  // The view and its job hold the chart while the steps run, and let it go with the view: no
  // step is left to run and no callback of the chart reaches the view that went.
  auto alone = std::make_shared<ManySeriesChart>();
  auto destroyed = steppingView(alone, 20000);
  ASSERT_TRUE(destroyed->isRenderingInSteps());
  EXPECT_GT(alone.use_count(), 1);
  destroyed.reset();
  EXPECT_EQ(alone.use_count(), 1);
  alone->plots[2]->setHidden(true);
  QTest::qWait(50);
  EXPECT_EQ(alone.use_count(), 1);
}

// A value label over the many series, as an output draws it.
std::shared_ptr<ChartAnnotation> label(ManySeriesChart& chart) {
  ChartTextLayer text;
  text.text = QStringLiteral("S9\n29, 63");
  text.textStyle = chart_fixture::centred(QStringLiteral("Helvetica-Bold"), 12);
  text.backgroundFill = ChartColor::yellowColor();
  auto annotation = std::make_shared<ChartAnnotation>(QPointF(29, 63), text);
  annotation->setDisplacement({0, 20});
  chart.graph.plotArea().addAnnotation(annotation);
  return annotation;
}

// Holds each step of a job until a zero-time timer in the loop has fired once more: the job cannot
// finish unless the loop turns between its steps. It also sees where the steps are drawn: not on
// a thread of Qt's global pool, which the windows' image scaling waits for. Made before the
// loop's next turn.
class LoopBetweenSteps {
 public:
  explicit LoopBetweenSteps(ChartOutputJob& job) : m_job(job) {
    job.setStepGate([turned = m_turned, starved = m_starved, pooled = m_pooled] {
      if (QThreadPool::globalInstance()->contains(QThread::currentThread())) ++*pooled;
      if (!turned->tryAcquire(1, 10000)) ++*starved;
    });
    m_turn.setInterval(0);
    QObject::connect(&m_turn, &QTimer::timeout, [turned = m_turned] {
      if (turned->available() == 0) turned->release();
    });
    m_turn.start();
  }

  // Runs the loop until `done`; answers the steps drawn.
  int stepsUntil(const bool& done) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    EXPECT_TRUE(m_job.isComplete());
    EXPECT_EQ(*m_starved, 0) << "steps that waited for the loop in vain";
    EXPECT_EQ(*m_pooled, 0) << "steps drawn on Qt's global pool";
    return m_job.steps();
  }

 private:
  ChartOutputJob& m_job;
  std::shared_ptr<QSemaphore> m_turned = std::make_shared<QSemaphore>();
  std::shared_ptr<std::atomic<int>> m_starved = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> m_pooled = std::make_shared<std::atomic<int>>(0);
  QTimer m_turn;
};

// An output in steps lets the loop run between them, and delivers the chart as it stood when the
// output began, as the one-go output draws it: a change on the way (a hidden series, a zoom, a
// resize, the label gone) does not reach it.
TEST(ChartOutputJob, StepsDeliverTheChartAsItStoodAtTheStart) {
  auto chart = std::make_shared<ManySeriesChart>();
  const auto annotation = label(*chart);
  const QImage expected = chart->graph.imageOfLayer();
  std::optional<QImage> delivered;
  bool done = false;
  const auto job = ChartOutputJob::image(chart->graph, [&](const QImage& image) {
    delivered = image;
    done = true;
  });
  job->setStepBudget(20000);
  LoopBetweenSteps loop(*job);
  double progress = 0;
  bool growing = true;
  job->setProgressCallback([&](double fraction) {
    growing = growing && fraction >= progress;
    progress = fraction;
  });
  QApplication::processEvents();
  ASSERT_FALSE(done);
  chart->plots[3]->setHidden(true);
  chart->graph.defaultPlotSpace().setXRange({20, 40});
  chart->graph.setBounds(QRectF(0, 0, 700, 500));
  chart->graph.plotArea().removeAnnotation(annotation);
  EXPECT_GE(loop.stepsUntil(done), 10);
  EXPECT_TRUE(growing);
  EXPECT_EQ(progress, 1.0);
  ASSERT_TRUE(delivered);
  EXPECT_EQ(*delivered, expected);
}

// A PDF in steps shows the page that the one-go PDF shows, vector as that one.
TEST(ChartOutputJob, PdfInStepsShowsTheOneGoPage) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
      << "poppler-utils (scripts/bootstrap installs it)";
  auto chart = std::make_shared<ManySeriesChart>();
  label(*chart);
  QByteArray stepped;
  bool done = false;
  const auto job = ChartOutputJob::pdf(chart->graph, [&](const QByteArray& pdf) {
    stepped = pdf;
    done = true;
  });
  job->setStepBudget(20000);
  EXPECT_GE(LoopBetweenSteps(*job).stepsUntil(done), 10);
  QTemporaryDir dir;
  const QString steppedPath = dir.filePath(QStringLiteral("stepped.pdf"));
  const QString oneGoPath = dir.filePath(QStringLiteral("one-go.pdf"));
  for (const auto& [path, bytes] :
       {std::pair(steppedPath, stepped), std::pair(oneGoPath, chart->graph.dataForPDF())}) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  EXPECT_FALSE(stepped.contains("/Subtype /Image"));
  const QImage page = rasterisedPdf(steppedPath);
  ASSERT_EQ(page.size(), kSize);
  EXPECT_EQ(chart_fixture::largestChannelDifference(page, rasterisedPdf(oneGoPath)), 0);
}

// Destroyed on the way, an output delivers nothing and does not wait for its drawing, which stops
// after the step it is in and lets the chart's copy go.
TEST(ChartOutputJob, DestroyedOnTheWayDeliversNothing) {
  auto chart = std::make_shared<ManySeriesChart>();
  bool delivered = false;
  auto image = ChartOutputJob::image(chart->graph, [&](const QImage&) { delivered = true; });
  auto pdf = ChartOutputJob::pdf(chart->graph, [&](const QByteArray&) { delivered = true; });
  auto held = std::make_shared<QSemaphore>();
  auto entered = std::make_shared<std::atomic<int>>(0);
  const std::weak_ptr<QSemaphore> drawings = held;
  for (auto* job : {image.get(), pdf.get()}) {
    job->setStepBudget(20000);
    job->setStepGate([held, entered] {
      ++*entered;
      held->acquire();
    });
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return *entered > 0; }, 10000));
  ASSERT_FALSE(image->isComplete());
  ASSERT_FALSE(pdf->isComplete());
  image.reset();
  pdf.reset();
  held->release(1000);
  held.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawings.expired(); }, 10000));
  QApplication::processEvents();
  EXPECT_FALSE(delivered);
}

// When the loop ends, an output under way is stopped and its thread waited for, before the
// application goes on to tear down what the drawing uses; nothing is delivered, then or later.
TEST(ChartOutputJob, TheLoopsEndStopsTheDrawingAndWaitsForIt) {
  auto chart = std::make_shared<ManySeriesChart>();
  bool delivered = false;
  auto job = ChartOutputJob::pdf(chart->graph, [&](const QByteArray&) { delivered = true; });
  job->setStepBudget(20000);
  auto held = std::make_shared<QSemaphore>();
  auto entered = std::make_shared<std::atomic<int>>(0);
  job->setStepGate([held, entered] {
    ++*entered;
    held->acquire();
  });
  // Connected before the job's thread starts, so it runs before the job's own, as the
  // application's handler does: the held step goes on.
  const QMetaObject::Connection release =
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, [held] { held->release(1000); });
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitFor([&] { return *entered > 0; }, 10000));
    QCoreApplication::quit();
  });
  QApplication::exec();
  QObject::disconnect(release);
  // A step may be drawn between the held one's release and the stop; the whole drawing takes
  // about forty.
  const int steps = job->steps();
  EXPECT_LT(steps, 5);
  QTest::qWait(100);
  EXPECT_EQ(job->steps(), steps);
  EXPECT_FALSE(job->isComplete());
  EXPECT_FALSE(delivered);
}

}  // namespace
