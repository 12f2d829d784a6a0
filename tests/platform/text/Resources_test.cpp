/*
 * Checks that the lookup functions find files built into the program as Qt resources, by
 * extension, folder and name, and answer with an empty list, an empty string or a null image when
 * nothing matches. The last test compares the embedded dbus folder with the source tree on disk,
 * so a file present on one side alone makes it fail.
 */
#include "platform/text/Resources.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

TEST(Resources, ButtonImagesLieAtTheTopLevel) {
  const QStringList pngs = Resources::pathsForResourcesOfType("png", "");
  EXPECT_TRUE(pngs.contains(":/buttonsPlay.png")) << pngs.join(' ').toStdString();
  EXPECT_TRUE(pngs.contains(":/buttonsPause.png"));
  for (const QString& path : pngs) EXPECT_TRUE(path.endsWith(".png"));
  // An empty type puts no limit on the extension, so the png must be in this list too.
  EXPECT_TRUE(Resources::pathsForResourcesOfType("", "").contains(":/buttonsPlay.png"));
  EXPECT_TRUE(Resources::pathsForResourcesOfType("png", "no_such_folder").isEmpty());
  EXPECT_TRUE(Resources::pathsForResourcesOfType("gif", "").isEmpty());
  // Qt's own resources are not the bundle's.
  for (const QString& path : Resources::pathsForResourcesOfType("", ""))
    EXPECT_FALSE(path.startsWith(":/qt-project.org")) << path.toStdString();
}

TEST(Resources, PathForResourceAndImages) {
  EXPECT_EQ(Resources::pathForResource("buttonsPlay", "png"), ":/buttonsPlay.png");
  EXPECT_EQ(Resources::pathForResource("buttonsPause.png", ""), ":/buttonsPause.png");
  // Names are matched with their case: a small p in place of P finds nothing.
  EXPECT_EQ(Resources::pathForResource("buttonsplay", "png"), "");
  EXPECT_EQ(Resources::pathForResource("buttonsPlay", "gif"), "");
  EXPECT_EQ(Resources::pathForResource("", "png"), "");
  EXPECT_EQ(Resources::pathForResource("../buttonsPlay", "png"), "");
  for (const char* name : {"buttonsPlay", "buttonsPause"}) {
    const QImage image = Resources::imageNamed(name);
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_TRUE(image.hasAlphaChannel());
  }
  EXPECT_TRUE(Resources::imageNamed("missing").isNull());
}

// Every file dropped into resources/dbus of the source tree is a resource under ":/dbus".
TEST(Resources, DbusFolderHoldsWhatTheSourceTreeHas) {
  const QDir source(QStringLiteral(VORN_TEST_DATA "/../../resources/dbus"));
  QStringList expected;
  for (const QString& name : source.entryList(QDir::Files, QDir::Name))
    expected << ":/dbus/" + name;
  // Lists compare equal only in the same order, so the resources must come back sorted as
  // QDir::Name sorts the files.
  EXPECT_EQ(Resources::pathsForResourcesOfType("", "dbus"), expected);
  for (const QString& path : expected) {
    const QString name = path.section('/', -1);
    EXPECT_EQ(Resources::pathForResource(name, ""), path);
  }
}

}  // namespace
