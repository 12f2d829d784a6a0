#include "ChartFixtureGraphs.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

// The stored pictures in tests/data/chart are the charts as drawn before the renderer was
// reworked; a change of the look on purpose refreshes them (see the README there).
TEST(ChartRenderReference, PicturesDifferOnlyByAntialiasing) {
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
    const qsizetype bad = chart_fixture::pixelsBeyondAntialiasing(image, reference, 64);
    EXPECT_LE(bad, 40) << name.toStdString() << ": " << bad << " pixels differ";
    if (bad > 40) image.save(QDir::temp().filePath(name + QStringLiteral("-now.png")));
  });
}
