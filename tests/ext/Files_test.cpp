/*
 * Checks the file helpers against real files: appending, bounded reading, paths, access rights,
 * reads at an offset, searches and line endings. Most tests write known bytes into a temporary
 * directory, call a helper and compare its answer or the bytes left behind. Text is stored as one
 * Mac OS Roman byte per character, so offsets in a file and in its text agree. Some tests change
 * state of the whole process, such as HOME or the Qt message handler, and so must not run at the
 * same time as others in one process.
 */
#include "ext/Files.h"
#include "FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace KTStrLib;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with an empty
// directory of its own, which is removed with the fixture.
class FilesTest : public ::testing::Test {
 protected:
  // Only builds the name and creates nothing, so it also serves for files that are meant to be
  // missing.
  QString path(const QString& name) const { return m_dir.filePath(name); }

  // Opening with WriteOnly cuts an existing file to nothing, so the bytes become its whole
  // content. The QFile closes on return, which flushes them before the caller goes on.
  QString write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path(name);
  }

  // An unreadable or missing file reads as empty here, so a test that must tell the two apart has
  // to check existence as well.
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
};

// Letters without long runs, so that no search dwells on near-matches.
QByteArray letters(qsizetype size, char first, quint32 seed) {
  // Leaving the bytes uninitialized is fine because the loop below overwrites each of them.
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& c : bytes) {
    // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same bytes on every
    // run.
    seed = seed * 1664525u + 1013904223u;
    // The top four bits give 0 to 15, so 'A' yields A to P and 'a' yields a to p. The low bits of
    // such a generator repeat in short cycles and would bring back regular patterns.
    c = static_cast<char>(first + (seed >> 28));
  }
  return bytes;
}

}  // namespace

TEST_F(FilesTest, AppendWritesOnlyToExistingFilesAndOnlyWholeTexts) {
  const QByteArray hundred(100, 'x');
  struct Case {
    const char* name;
    std::optional<QByteArray> before;  // none: no file there
    const char16_t* text;
    bool truncate;
    bool written;
    QByteArray after;
  };
  // Truncation comes before the conversion: unconvertible text leaves the old 100 bytes alone when
  // appending, but with truncate they are gone and the answer is still false. Empty text counts as
  // written. The degree sign becomes the single byte 0xA1.
  const Case cases[] = {
      {"missing file is not created", std::nullopt, u"line\n", false, false, {}},
      {"truncate leaves only the new text", hundred, u"new\n", true, true, "new\n"},
      {"append follows the old bytes", hundred, u"new\n", false, true, hundred + "new\n"},
      {"unconvertible text leaves the file", hundred, u"temp \u0416\n", false, false, hundred},
      {"unconvertible text after truncate", hundred, u"temp \u0416\n", true, false, ""},
      {"one byte per character", "", u"21.5\u00B0C\r", false, true,
       "21.5\xA1"
       "C\r"},
      {"empty text", "abc", u"", false, true, "abc"},
  };
  for (const Case& c : cases) {
    const QString file = path(QString::fromLatin1(c.name));
    // The case name doubles as the file name, so no case sees the file of another.
    if (c.before) write(QString::fromLatin1(c.name), *c.before);
    EXPECT_EQ(appendTextToFileSystemItem(file, QString::fromUtf16(c.text), c.truncate), c.written)
        << c.name;
    // Shows that a refused append has not created the missing file; comparing contents alone would
    // not, since a missing file reads as empty.
    EXPECT_EQ(QFile::exists(file), c.before.has_value()) << c.name;
    EXPECT_EQ(contents(file), c.after) << c.name;
  }
}

TEST_F(FilesTest, AppendAnswersNoWhenTheWriteFails) {
  // A directory exists but cannot be opened for writing, so existence alone is not enough for a
  // true answer.
  EXPECT_FALSE(appendTextToFileSystemItem(m_dir.path(), QStringLiteral("x"), false));
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  // On Linux this device can be opened, but each write to it fails for lack of space.
  EXPECT_FALSE(appendTextToFileSystemItem(QStringLiteral("/dev/full"), QStringLiteral("x"), false));
}

TEST_F(FilesTest, AppendingToADeviceWritesNothingAndLogsNothing) {
  // A lambda must capture nothing to serve as a message handler, so the list has to be static. It
  // outlives the test, hence the clearing before use.
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
  EXPECT_FALSE(appendTextToFileSystemItem(QStringLiteral("/dev/null"), QStringLiteral("x"), false));
  EXPECT_FALSE(appendTextToFileSystemItem(QStringLiteral("/dev/null"), QStringLiteral("x"), true));
  // The old handler returns before the check, so that messages from later code do not end up in
  // this list.
  qInstallMessageHandler(previous);
  EXPECT_EQ(logged, QStringList());
}

TEST_F(FilesTest, ContentsOfRegularFilesOnly) {
  const QString small = write(QStringLiteral("small"), "bytes");
  const QString empty = write(QStringLiteral("empty"), "");
  const QString big = write(QStringLiteral("big"), QByteArray(101, 'x'));
  const QString fifo = path(QStringLiteral("fifo"));
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here: a helper
  // that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = path(QStringLiteral("zero"));
  // A link to an endless device: the type of the target has to decide, because reading to the end
  // would never finish. The link to a regular file below is followed and read.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  const QString linked = path(QStringLiteral("linked"));
  ASSERT_TRUE(QFile::link(small, linked));
  struct Case {
    QString path;
    std::optional<QByteArray> expected;
  };
  // The big file holds 101 bytes, one more than the limit of 100 passed below. An empty file gives
  // empty bytes, which differs from the empty optional of a refused one.
  const Case cases[] = {
      {small, "bytes"},
      {empty, ""},
      {linked, "bytes"},
      {big, std::nullopt},  // over the limit
      {fifo, std::nullopt},
      {zero, std::nullopt},
      {m_dir.path(), std::nullopt},
      {path(QStringLiteral("missing")), std::nullopt},
      // A file that holds more than its size when opened, as one still growing does: the kernel
      // gives its own files the size 0. Only what the size said is read.
      {QStringLiteral("/proc/self/status"), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(contentsOfRegularFile(c.path, 100), c.expected) << c.path.toStdString();
}

TEST_F(FilesTest, AShortWriteLeavesNoPartOfTheText) {
  const QString file = write(QStringLiteral("rec.txt"), "header\nline 1\n");
  {
    // The limit needs a name and its own block: it holds until the closing brace, and the append
    // after it must be free to grow the file to 21 bytes.
    const FileSizeLimit limit(20);
    EXPECT_FALSE(appendTextToFileSystemItem(file, QStringLiteral("line 2 is too long\n"), false));
  }
  EXPECT_EQ(contents(file), "header\nline 1\n");
  EXPECT_TRUE(appendTextToFileSystemItem(file, QStringLiteral("line 3\n"), false));
  EXPECT_EQ(contents(file), "header\nline 1\nline 3\n");
}

TEST_F(FilesTest, SystemPathToDirectory) {
  // The test does not create this directory, so the expected path cannot depend on its existence.
  const QString config = path(QStringLiteral("config"));
  qputenv("XDG_CONFIG_HOME", config.toUtf8());
  struct Case {
    QString fallback;
    int code;
    std::optional<QString> sub;
    QString expected;
  };
  // Code 5 leads to the configured directory and ignores the fallback, while the unknown 999 uses
  // the fallback. Parts are joined by exactly one slash: "/tmp/" and "/a" give "/tmp/a", and "/"
  // with "a" gives "/a". An empty sub path counts as none and adds no slash.
  const Case cases[] = {
      {"/tmp", 5, std::nullopt, config},
      {"/tmp", 5, QString("Preferences/MacVORN_preferences.plist"),
       config + "/Preferences/MacVORN_preferences.plist"},
      {"/tmp", 5, QString(""), config},
      {"/tmp", 999, std::nullopt, "/tmp"},
      {"/tmp", 999, QString("Preferences/p.plist"), "/tmp/Preferences/p.plist"},
      {"/tmp/", 999, QString("/a"), "/tmp/a"},
      {"/", 999, QString("a"), "/a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(systemPathToDirectory(c.fallback, c.code, c.sub), c.expected)
        << c.code << " " << c.sub.value_or("(none)").toStdString();
}

TEST_F(FilesTest, ExistenceAccessAndSizes) {
  const QString file = write(QStringLiteral("data.txt"), QByteArray(100, 'a'));
  const QByteArray oldHome = qgetenv("HOME");
  // With HOME on the temporary directory, "~/data.txt" names the file just written. The old value
  // is put back at the end for the tests that follow.
  qputenv("HOME", m_dir.path().toUtf8());

  EXPECT_TRUE(fileSystemItemExistsAtPath(file));
  EXPECT_TRUE(fileSystemItemExistsAtPath(m_dir.path()));
  EXPECT_TRUE(fileSystemItemExistsAtPath(QStringLiteral("~/data.txt")));
  EXPECT_TRUE(fileSystemItemExistsAtPath(QStringLiteral("~")));
  EXPECT_FALSE(fileSystemItemExistsAtPath(path(QStringLiteral("missing"))));

  EXPECT_EQ(fileDataLength(file), 100u);
  EXPECT_EQ(fileDataLength(path(QStringLiteral("missing"))), 0u);
  EXPECT_EQ(fileDataLength(QStringLiteral("~/data.txt")), 0u);  // only the two above expand "~"
  EXPECT_EQ(trueFileSize(QStringLiteral("~/data.txt")), 100u);
  // File systems report a size for directories too, but the helper answers 0 for them.
  EXPECT_EQ(trueFileSize(m_dir.path()), 0u);
  EXPECT_EQ(trueFileSize(path(QStringLiteral("missing"))), 0u);

  // The second argument follows the modes of access(): 4 asks for reading, 1 for executing and 0
  // only for existence.
  EXPECT_TRUE(isPathAccessible(file, 4));
  EXPECT_TRUE(isPathAccessible(file, 0));
  EXPECT_FALSE(isPathAccessible(path(QStringLiteral("missing")), 0));
  const QString locked = write(QStringLiteral("locked.txt"), "secret");
  // Only the owner's write bit stays. The file still counts as existing, because that depends on
  // the directory and not on the right to read the file.
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  EXPECT_TRUE(fileSystemItemExistsAtPath(locked));
  if (::geteuid() != 0) {  // root may read anything
    EXPECT_FALSE(isPathAccessible(locked, 4));
  }
  // Not even root may execute a file without any execute bit.
  EXPECT_FALSE(isPathAccessible(locked, 1));
  // Adds the bit to the present permissions; setting it alone would take away the read and write
  // bits.
  QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
  EXPECT_TRUE(isPathAccessible(file, 1));

  qputenv("HOME", oldHome);
}

TEST_F(FilesTest, ReadCharsAtAnOffset) {
  // Twelve bytes that make twelve characters: 0xA1 is the degree sign and 0xDB the euro sign, at
  // offsets 10 and 11.
  const QString file = write(QStringLiteral("chars.txt"), "0123456789\xA1\xDB");
  struct Case {
    quint64 count;
    quint64 offset;
    QString expected;
  };
  // The last case guards against overflow: 9 plus the largest 64-bit count wraps around to 8, so
  // the count has to be cut to the 3 bytes left after the offset rather than added to it. Offsets
  // at or past the end give empty text.
  const Case cases[] = {
      {4, 0, "0123"},
      {3, 8, "89\u00B0"},
      {100, 10, "\u00B0\u20AC"},  // fewer when the file ends first
      {5, 12, ""},
      {5, 1000, ""},
      {0, 0, ""},
      {~quint64(0), 9, "9\u00B0\u20AC"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readCharsFromFileSystemItem(file, c.count, c.offset), c.expected)
        << c.count << "@" << c.offset;
  EXPECT_EQ(readCharsFromFileSystemItem(path(QStringLiteral("missing")), 4, 0), QString());
}

TEST_F(FilesTest, FindStringInASmallFile) {
  // The text has 18 bytes, with "Hello" at 0, "World" at 6 and "hello" at 13. For "lo" the last
  // possible start is 18 - 2 = 16, so a search from 4 skips the one at 3 and finds 16, while one
  // from 17 finds nothing. Since 0 is a real position, -1 means not found.
  const QString file = write(QStringLiteral("small.txt"), "Hello World, hello");
  struct Case {
    const char* string;
    quint64 from;
    bool caseSensitive;
    qint64 expected;
  };
  const Case cases[] = {
      {"hello", 0, true, 13},
      {"hello", 0, false, 0},
      {"WORLD", 0, false, 6},
      {"WORLD", 0, true, -1},
      {"lo", 4, true, 16},
      {"lo", 17, true, -1},  // past L - len
      {"hello", 13, true, 13},
      {"", 0, true, -1},
      {"Hello World, hello and more", 0, true, -1},  // longer than the file
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        findStringInFileSystemItem(file, QString::fromLatin1(c.string), c.from, c.caseSensitive),
        c.expected)
        << c.string << "@" << c.from;
  EXPECT_EQ(findStringInFileSystemItem(path(QStringLiteral("missing")), "a", 0, true), -1);
}

TEST_F(FilesTest, FindStringStraddlingTheSearchWindow) {
  // Longer than one window by 5000 bytes, so a search has to move on at least once.
  QByteArray bytes(kSearchWindow + 5000, 'a');
  bytes[kSearchWindow - 1] = '\r';  // the pair straddles the end of the first window
  bytes[kSearchWindow] = '\n';
  const QString file = write(QStringLiteral("big.txt"), bytes);
  QByteArray more = bytes + QByteArray(kSearchWindow, 'b');
  more[2 * kSearchWindow - 10] = 'X';  // lies only in the second window
  const QString longer = write(QStringLiteral("longer.txt"), more);

  EXPECT_EQ(findStringInFileSystemItem(file, QStringLiteral("\r\n"), 0, true),
            qint64(kSearchWindow - 1));
  EXPECT_EQ(findStringInFileSystemItem(file, QStringLiteral("\r"), 0, true),
            qint64(kSearchWindow - 1));
  // The search starts on the line feed, one byte after the carriage return, so the pair lies
  // partly before the start and must not be found.
  EXPECT_EQ(findStringInFileSystemItem(file, QStringLiteral("\r\n"), kSearchWindow, true), -1);
  EXPECT_EQ(findStringInFileSystemItem(longer, QStringLiteral("x"), 0, false),
            qint64(2 * kSearchWindow - 10));
  // The last a stands at the end of the first block and the b bytes follow at once, so this is the
  // only place where the two letters meet.
  EXPECT_EQ(findStringInFileSystemItem(longer, QStringLiteral("ab"), 0, true),
            qint64(bytes.size() - 1));
  // If each window were looked at alone, the pair would be cut apart and the file taken for one
  // with bare carriage returns.
  EXPECT_EQ(lineEndingOfFileSystemItem(file), QStringLiteral("\r\n"));
}

// From half the window on, twice the string no longer fits as the overlap of two windows.
TEST_F(FilesTest, FindStringOfHalfTheWindowOrMore) {
  const qsizetype half = kSearchWindow / 2;
  // The passages are in capitals and the rest of the file is in small letters, so a case-sensitive
  // search can match them only where they are placed.
  const QByteArray early = letters(half, 'A', 2);
  const QByteArray late = letters(half + 80000, 'A', 3);
  const qsizetype lateOffset = kSearchWindow + 60000;  // beyond the first window
  QByteArray bytes = letters(2 * kSearchWindow + 1000, 'a', 1);
  bytes.replace(10, early.size(), early);
  // As many bytes go out as come in, so the file keeps its size and its offsets. This needs the
  // passage to end within the file: 1.5 windows + 140000 must not exceed 2 windows + 1000, so the
  // window must have at least 278000 bytes.
  bytes.replace(lateOffset, late.size(), late);
  const QString file = write(QStringLiteral("long.txt"), bytes);
  struct Case {
    const char* name;
    QByteArray string;
    qint64 expected;
  };
  // One window is the longest string that can be found. One byte more gives -1, even though the
  // file begins with exactly that string.
  const Case cases[] = {
      {"half a window, in the first", early, 10},
      {"more than half, past the first window", late, lateOffset},
      {"a whole window, where it starts", bytes.left(kSearchWindow), 0},
      {"longer than a window", bytes.left(kSearchWindow + 1), -1},
      {"half a window, not there", letters(half, 'A', 4), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findStringInFileSystemItem(file, QString::fromLatin1(c.string), 0, true), c.expected)
        << c.name;
  // Case is folded unit by unit, so the offsets stay those of the file.
  EXPECT_EQ(findStringInFileSystemItem(file, QString::fromLatin1(late.toLower()), 0, true), -1);
  EXPECT_EQ(findStringInFileSystemItem(file, QString::fromLatin1(late.toLower()), 0, false),
            lateOffset);
}

TEST_F(FilesTest, LineEndings) {
  QByteArray lfWithOneCr(2000, 'a');
  // Puts line feeds at 99, 199 and so on, 20 in all. The carriage return at 1234 falls between
  // them and forms no pair.
  for (int i = 99; i < lfWithOneCr.size(); i += 100) lfWithOneCr[i] = '\n';
  lfWithOneCr[1234] = '\r';
  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;
    QString expected;
  };
  // Presence decides, not number or order: a CR LF pair wins even after a lone carriage return,
  // and one carriage return outweighs 20 line feeds. A line feed is the answer when neither is
  // there, also for empty and missing files.
  const Case cases[] = {
      {"crlf", QByteArray("a\r\nb\r\n"), "\r\n"},
      {"cr", QByteArray("a\rb\r"), "\r"},
      {"lf", QByteArray("a\nb\n"), "\n"},
      {"empty", QByteArray(""), "\n"},
      {"missing", std::nullopt, "\n"},
      {"lf with one cr", lfWithOneCr, "\r"},
      {"cr then crlf", QByteArray("a\rb\r\n"), "\r\n"},
  };
  for (const Case& c : cases) {
    const QString file =
        c.bytes ? write(QString::fromLatin1(c.name), *c.bytes) : path(QString::fromLatin1(c.name));
    EXPECT_EQ(lineEndingOfFileSystemItem(file), c.expected) << c.name;
    // The overload for URLs has to agree with the one for paths, missing files included.
    EXPECT_EQ(lineEndingOfFileSystemItem(QUrl::fromLocalFile(file)), c.expected) << c.name;
  }
}

TEST(Files, URLFileName) {
  struct Case {
    const char* url;
    QString name;
  };
  // Only the last suffix goes, so "run.tar.gz" keeps ".tar". A trailing slash still gives the
  // folder's name, and %20 is decoded to a space.
  const Case cases[] = {
      {"file:///data/run.tar.gz", "run.tar"},          {"file:///data/recording.txt", "recording"},
      {"file:///data/noextension", "noextension"},     {"file:///data/folder/", "folder"},
      {"file:///data/with%20space.csv", "with space"},
  };
  for (const Case& c : cases) EXPECT_EQ(URLFileName(QUrl(c.url)), c.name) << c.url;
}
