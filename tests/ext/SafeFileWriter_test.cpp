/*
 * Checks SafeFileWriter against real files, each test in its own temporary directory. After a
 * write the tests look at the contents, the mode and the full directory listing, so a leftover
 * helper file would be noticed. A refused or failed write must return false, leave what was at the
 * path and log under the category that CategoryLog collects.
 */
#include "ext/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "CategoryLog.h"
#include "FileSizeLimit.h"

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT leaves only this helper, not the calling test. The file is flushed and closed
// when it goes out of scope, so the bytes are there on return.
void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

mode_t modeOf(const QString& path) {
  // Zeroed, so a path that does not exist gives mode 0. The call below does not follow links,
  // which lets a link be told from its target.
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info.st_mode;
}

QStringList entries(const QString& dir) {
  // Hidden adds dot files, and System adds FIFOs and dangling links, which QDir would otherwise
  // leave out.
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

TEST(SafeFileWriterTest, WritesANewFileAndReplacesARegularOneKeepingItsPermissions) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.png");
  ASSERT_TRUE(SafeFileWriter::write(path, "first"));
  EXPECT_EQ(contents(path), "first");
  // The process mask can only be read by setting it, so a value is set and the old one restored at
  // once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // With a mask of 022 this gives 0644.
  EXPECT_EQ(modeOf(path) & 0777, 0666 & ~mask);

  // Under that usual mask a new file would get 0644, so finding 0640 after the second write shows
  // that the mode was carried over.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  ASSERT_TRUE(SafeFileWriter::write(path, "second, longer"));
  EXPECT_EQ(contents(path), "second, longer");
  EXPECT_EQ(modeOf(path) & 0777, 0640u);
  EXPECT_EQ(entries(dir.path()), QStringList{"out.png"});
}

TEST(SafeFileWriterTest, ALinkStaysALinkToTheNewContents) {
  QTemporaryDir dir;
  const QString target = dir.filePath("target.txt");
  const QString link = dir.filePath("link.txt");
  put(target, "old");
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(SafeFileWriter::write(link, "new"));
  // Renaming a new file onto the link's own path would have turned the link into a regular file.
  EXPECT_TRUE(S_ISLNK(modeOf(link)));
  EXPECT_EQ(contents(target), "new");
}

// Each must fail at once and leave the path as it was; a FIFO used to block the open for ever.
TEST(SafeFileWriterTest, RefusesAnythingButARegularFileOrANewOne) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("out.fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const QString folder = dir.filePath("folder");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString dangling = dir.filePath("dangling");
  ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dangling));
  const QString fifoLink = dir.filePath("fifo-link");
  ASSERT_TRUE(QFile::link(fifo, fifoLink));

  struct Case {
    QString path;
    mode_t kind;  // what stays at the path; 0 for nothing
  };
  const Case cases[] = {
      {fifo, S_IFIFO},     {fifoLink, S_IFLNK},    {folder, S_IFDIR},
      {dangling, S_IFLNK}, {"/dev/null", S_IFCHR}, {dir.filePath("missing/out.png"), 0},
      {QString(), 0},
  };
  const CategoryLog log("vorn.files");
  for (const Case& c : cases) {
    EXPECT_FALSE(SafeFileWriter::write(c.path, "bytes")) << c.path.toStdString();
    // The path in a missing directory and the empty path leave nothing to inspect.
    if (c.kind) {
      EXPECT_EQ(modeOf(c.path) & S_IFMT, c.kind) << c.path.toStdString();
    }
  }
  // Each refusal logs exactly one message.
  EXPECT_EQ(log.size(), qsizetype(std::size(cases))) << log.text().toStdString();
  EXPECT_TRUE(entries(folder).isEmpty());
  // Neither the target of the dangling link nor the missing directory may have been created.
  EXPECT_EQ(entries(dir.path()), QStringList({"dangling", "fifo-link", "folder", "out.fifo"}));
}

// A write that stops short, as on a full disk, leaves the old file whole and nothing beside it,
// and the log says why.
TEST(SafeFileWriterTest, AWriteErrorKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString keep = dir.filePath("keep.txt");
  put(keep, "what was there");
  const CategoryLog log("vorn.files");
  const FileSizeLimit limit(16 * 1024);
  // The data is twice the limit, so the write cannot complete; passing a file size limit is
  // reported as EFBIG.
  const QByteArray big(32 * 1024, 'x');
  EXPECT_FALSE(SafeFileWriter::write(keep, big));
  EXPECT_EQ(contents(keep), "what was there");
  EXPECT_FALSE(SafeFileWriter::write(dir.filePath("new.txt"), big));
  EXPECT_EQ(entries(dir.path()), QStringList{"keep.txt"});
  EXPECT_TRUE(log.text().contains(QStringLiteral("cannot write %1: write failed: ").arg(keep)))
      << log.text().toStdString();
  // One message for the existing file and one for the new one.
  EXPECT_EQ(log.text().count(QStringLiteral("(errno %1)").arg(EFBIG)), 2)
      << log.text().toStdString();
}

}  // namespace
