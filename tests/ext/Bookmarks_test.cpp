/*
 * Makes bookmark data from real files in temporary folders and resolves it back to a URL or a
 * path. Data is accepted only if it is a well-formed record naming an existing file by its full,
 * clean path; otherwise the URL is unset, the path is empty and the success flag is false.
 * Bookmarks can be made only while the file exists, so tests take the data first and delete or
 * lock the file afterwards. The form with an extra path tries that path before it turns to the
 * data.
 */
#include "ext/Bookmarks.h"
#include "BinaryPlist.h"
#include "ext/Files.h"
#include "platform/archive/Bookmark.h"

#include <QFile>
#include <QTemporaryDir>

#include <plist/plist.h>

#include <gtest/gtest.h>

using namespace KTStrLib;

namespace {

// Uses EXPECT and not ASSERT, since ASSERT works only in functions returning void. The file is
// closed when `file` goes out of scope, so callers may delete it or change its permissions at
// once.
QString makeFile(const QTemporaryDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("header\n");
  return path;
}

QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(VORN_TEST_DATA "/archive/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Builds a record by hand so that a test can spoil one field at a time. The inode is made up, yet
// record(1, path) of an existing file still resolves, so a differing inode does not refuse the
// record. The dictionary takes ownership of the nodes set in it.
QByteArray record(uint64_t version, const QString& path) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "version", plist_new_uint(version));
  plist_dict_set_item(dict, "path", plist_new_string(path.toUtf8().constData()));
  plist_dict_set_item(dict, "inode", plist_new_uint(1234));
  return binaryPlist(dict);
}

}  // namespace

TEST(Bookmarks, ReadableFileResolvesToItsPath) {
  QTemporaryDir dir;
  // The space and the accented letter check that the name survives the way through a URL and the
  // stored record unchanged.
  const QString path = makeFile(dir, "rec ording é.xls");
  const QByteArray data = bookmarkFromSSURL(QUrl::fromLocalFile(path));
  ASSERT_FALSE(data.isNull());
  EXPECT_EQ(ssURLFromBookmark(data), QUrl::fromLocalFile(path));
  EXPECT_EQ(ssPathFromBookmark(data), path);
  bool success = false;
  EXPECT_EQ(ssPathFromBookmark(data, success), path);
  EXPECT_TRUE(success);
}

TEST(Bookmarks, UnreadableFileResolvesAfterAccessStartsAndCanBeAppendedTo) {
  QTemporaryDir dir;
  const QString path = makeFile(dir, "locked.xls");
  const QByteArray data = bookmarkFromSSURL(QUrl::fromLocalFile(path));
  // Leaves the owner only the right to write, after the bookmark was made while the file was still
  // readable. Resolving must not depend on reading the file, and appending needs no more than
  // writing.
  QFile::setPermissions(path, QFile::WriteOwner);
  bool success = false;
  EXPECT_EQ(ssPathFromBookmark(data, success), path);
  EXPECT_TRUE(success);
  EXPECT_TRUE(appendTextToFileSystemItem(path, "line\n", false));
}

TEST(Bookmarks, DataThatDoesNotNameAnExistingFileResolvesToNone) {
  QTemporaryDir dir;
  const QString gone = makeFile(dir, "gone.xls");
  // Has to be made before the removal, as no bookmark can be made for a missing file.
  const QByteArray goneData = bookmarkFromSSURL(QUrl::fromLocalFile(gone));
  QFile::remove(gone);
  const QString present = makeFile(dir, "present.xls");
  // Holds the path of a file that exists, so only the array in place of a dictionary can be the
  // reason for refusal.
  plist_t notDict = plist_new_array();
  plist_array_append_item(notDict, plist_new_string(present.toUtf8().constData()));

  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"deleted file", goneData},
      {"not bookmark data", QByteArray("/etc/passwd")},
      {"empty data", QByteArray("")},
      {"another version", record(2, present)},
      {"relative path", record(1, "present.xls")},
      {"not a dictionary", binaryPlist(notDict)},
      {"too deep to parse", "<plist>" + QByteArray("<array>").repeated(200000)},
      // "//" is the root folder, but as a URL a host with an empty path.
      {"root named by two slashes", fixture("bookmark_root_slashes.plist")},
      {"path not in its clean form", record(1, dir.path() + "/./present.xls")},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ssURLFromBookmark(c.data)) << c.what;
    EXPECT_EQ(ssPathFromBookmark(c.data), "") << c.what;
    // Starts as true, so the false expected below must have been written by the call.
    bool success = true;
    EXPECT_EQ(ssPathFromBookmark(c.data, success), "") << c.what;
    EXPECT_FALSE(success) << c.what;
  }
  // Keys a reader does not know are ignored.
  EXPECT_EQ(ssPathFromBookmark(record(1, present)), present);
}

TEST(Bookmarks, NoDataGivesTheEmptyText) {
  bool success = true;
  EXPECT_EQ(ssPathFromBookmark(QByteArray()), "");
  EXPECT_EQ(ssPathFromBookmark(QByteArray(), success), "");
  EXPECT_FALSE(success);
  success = true;
  // With no data and a path that does not exist, neither source can answer.
  EXPECT_EQ(ssPathFromBookmark(QByteArray(), "/no/such/file", success), "");
  EXPECT_FALSE(success);
}

TEST(Bookmarks, RefusedWhenThereIsNoFile) {
  QTemporaryDir dir;
  EXPECT_TRUE(bookmarkFromSSURL(QUrl::fromLocalFile(dir.filePath("missing"))).isNull());
  // A web address names no local file, so the answer is null data, as for the missing file.
  EXPECT_TRUE(bookmarkFromSSURL(QUrl("https://example.com/a.xls")).isNull());
  EXPECT_FALSE(Bookmark::create("relative.xls"));
}

TEST(Bookmarks, PathFirstThenBookmark) {
  QTemporaryDir dir;
  const QString first = makeFile(dir, "first.xls");
  const QString second = makeFile(dir, "second.xls");
  const QByteArray secondData = bookmarkFromSSURL(QUrl::fromLocalFile(second));
  bool success = false;
  // A readable, existing path wins without a look at the data.
  EXPECT_EQ(ssPathFromBookmark(QByteArray("garbage"), first, success), first);
  EXPECT_TRUE(success);
  success = false;
  // The given path does not exist, so the data decides and the result is the second file, not the
  // path passed in.
  EXPECT_EQ(ssPathFromBookmark(secondData, dir.filePath("nothing"), success), second);
  EXPECT_TRUE(success);
  // The same fallback once more, now with a file that its permissions no longer let be read.
  QFile::setPermissions(second, QFile::WriteOwner);
  success = false;
  EXPECT_EQ(ssPathFromBookmark(secondData, dir.filePath("nothing"), success), second);
  EXPECT_TRUE(success);
  success = true;
  // Both sources fail: the result is empty text, not the path that was passed in.
  EXPECT_EQ(ssPathFromBookmark(QByteArray("garbage"), dir.filePath("nothing"), success), "");
  EXPECT_FALSE(success);
}
