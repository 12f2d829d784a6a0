#include "ChartFixtureGraphs.h"
#include "ChartFonts.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// Channel difference and number of pixels that anti-aliasing, sub-pixel text placement and
// curve sampling may account for.
constexpr int kTolerance = 64;
constexpr qsizetype kAllowed = 320;
}  // namespace

// The stored pictures in tests/data/chart are the charts as drawn when they were last refreshed; a
// change of the look on purpose refreshes them (see the README there).
TEST(ChartRenderReference, PicturesDifferOnlyByAntialiasing) {
  ASSERT_TRUE(chartFontsResolve());
  const QDir dir(QStringLiteral(VORN_TEST_DATA "/chart"));
  const bool refresh = qEnvironmentVariableIsSet("VORN_REFRESH_CHART_REFERENCES");
  chart_fixture::eachReferenceChart([&](const QString& name, chart_fixture::RecordingChart& c) {
    const QImage image = c.graph.imageOfLayer().convertToFormat(QImage::Format_RGB32);
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (refresh) {
      ASSERT_TRUE(image.save(path, "PNG", 9)) << path.toStdString();
      return;
    }
    const QImage reference(path);
    ASSERT_FALSE(reference.isNull()) << path.toStdString();
    const qsizetype bad = chart_fixture::pixelsBeyondAntialiasing(image, reference, kTolerance);
    EXPECT_LE(bad, kAllowed) << name.toStdString() << ": " << bad << " pixels differ";
    if (bad > kAllowed) image.save(QDir::temp().filePath(name + QStringLiteral("-now.png")));
  });
}

// The allowance above still tells a chart from one that lacks a value label or a series (the
// zoomed chart comes nearest to it: its y labels stand on fractional pixels).
TEST(ChartRenderReference, ToleranceStillSeesSmallChanges) {
  const QDir dir(QStringLiteral(VORN_TEST_DATA "/chart"));
  const QImage plain(dir.filePath(QStringLiteral("default.png")));
  for (const char* other : {"value_label.png", "hidden_series.png"}) {
    const QImage changed(dir.filePath(QString::fromLatin1(other)));
    EXPECT_GT(chart_fixture::pixelsBeyondAntialiasing(plain, changed, kTolerance), kAllowed)
        << other;
  }
}
