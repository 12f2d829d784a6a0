/*
 * Points XDG_CONFIG_HOME at a folder and expects userLibrary() to return it unchanged.
 */
#include "StandardFolders.h"

#include <gtest/gtest.h>

TEST(StandardFolders, LibraryIsTheXdgConfigHome) {
  qputenv("XDG_CONFIG_HOME", "/tmp/vorn-xdg-config");
  EXPECT_EQ(StandardFolders::userLibrary(), "/tmp/vorn-xdg-config");
  EXPECT_FALSE(StandardFolders::temporary().isEmpty());
}
