/*
 * Checks how numeric folder codes turn into the user's folders under the XDG rules: the
 * configuration, cache and data folders come from environment variables, and a code without a
 * folder gives an empty optional. The variables belong to the whole process and stay set after a
 * test, so each test sets the XDG variables it compares with before it asks.
 */
#include "platform/text/StandardFolders.h"

#include <gtest/gtest.h>

TEST(StandardFolders, LibraryIsTheXdgConfigHome) {
  qputenv("XDG_CONFIG_HOME", "/tmp/vorn-xdg-config");
  EXPECT_EQ(StandardFolders::userLibrary(), "/tmp/vorn-xdg-config");
  EXPECT_EQ(StandardFolders::userFolder(StandardFolders::kLibrary),
            std::optional<QString>("/tmp/vorn-xdg-config"));
  EXPECT_FALSE(StandardFolders::temporary().isEmpty());
}

TEST(StandardFolders, CodesMapToXdgFoldersOrToNone) {
  qputenv("XDG_CONFIG_HOME", "/tmp/vorn-xdg-config");
  qputenv("XDG_CACHE_HOME", "/tmp/vorn-xdg-cache");
  qputenv("XDG_DATA_HOME", "/tmp/vorn-xdg-data");
  struct Case {
    int code;
    std::optional<QString> folder;
  };
  // Some folders are built below a base: the trash is XDG_DATA_HOME plus /Trash, and both
  // applications codes give the same path.
  const Case cases[] = {
      {StandardFolders::kCaches, QStringLiteral("/tmp/vorn-xdg-cache")},
      {StandardFolders::kApplicationSupport, QStringLiteral("/tmp/vorn-xdg-data")},
      {StandardFolders::kApplications, QStringLiteral("/tmp/vorn-xdg-data/applications")},
      {StandardFolders::kAllApplications, QStringLiteral("/tmp/vorn-xdg-data/applications")},
      {StandardFolders::kAllLibraries, QStringLiteral("/tmp/vorn-xdg-config")},
      {StandardFolders::kTrash, QStringLiteral("/tmp/vorn-xdg-data/Trash")},
      {0, std::nullopt},
      {7, std::nullopt},  // the users' folder: none in the user's domain
      {99, std::nullopt},
      {-1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StandardFolders::userFolder(c.code), c.folder) << c.code;
  // These folders depend on the account that runs the test, so an absolute path is enough and no
  // particular one is expected.
  for (int code : {StandardFolders::kDocuments, StandardFolders::kDesktop,
                   StandardFolders::kDownloads, StandardFolders::kMovies, StandardFolders::kMusic,
                   StandardFolders::kPictures, StandardFolders::kPublic}) {
    const std::optional<QString> folder = StandardFolders::userFolder(code);
    ASSERT_TRUE(folder.has_value()) << code;
    EXPECT_TRUE(folder->startsWith('/')) << code;
  }
}
