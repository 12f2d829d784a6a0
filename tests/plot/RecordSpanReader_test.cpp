#include "plot/RecordSpanReader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "ext/Files.h"
#include "ext/Records.h"
#include "ext/Regex.h"
#include "ext/Text.h"
#include "platform/text/MacRoman.h"
#include "plot/RecordingText.h"

namespace {

// A few thousand lines of a recording with every kind of line end mixed in, empty lines, blank
// fields, spaces around fields and characters of the upper half of Mac OS Roman.
QByteArray oddRecording() {
  QRandomGenerator random(13);
  const QByteArray ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r\n", "\n\r"};
  QByteArray text = "Lab \xA5 1<sepcodes 0A,09>:Date_Time\tTempC\tRelHum%\n";
  for (int i = 0; i < 3000; ++i) {
    text += "06/04/2019 12:" + QByteArray::number(10 + i % 50) + ":00";
    text += i % 7 ? "\t 21.5" : "\t";
    text += i % 11 ? "\t40.25 \t" : "\t\x80\xFF";
    text += ends[random.bounded(int(std::size(ends)))];
    if (i % 97 == 0) text += "   ";
  }
  return text + "06/04/2019 13:00:00\t22";  // no line end at the very end
}

// What KTStrLib::allocDatabase gives once the carriage returns that end lines before the record
// separator are taken for part of the line ending, as the reader takes them.
QList<QStringList> databaseOfLines(const QByteArray& bytes, const QString& fsep,
                                   const QString& rsep, bool trim) {
  QString text = MacRoman::decode(bytes);
  if (!rsep.isEmpty()) text.replace(u'\r' + rsep, rsep);
  return KTStrLib::allocDatabase(text, fsep, rsep, trim);
}

TEST(RecordSpanReader, YieldsWhatSplittingTheWholeTextYields) {
  const QByteArray bytes = oddRecording();
  const struct {
    QString fsep, rsep;
    bool trim;
  } cases[] = {
      {"\t", "\n", true},
      {"\t", "\r\n", true},
      {"\t", "\r", false},
      {",", "\n", true},
      {"\t", "", true},
      {"", "\n", true},
      {"\t", "\u00A5", true},  // a high Mac OS Roman
                               // byte
      {"\t", "\u0081", true},  // not in Mac OS Roman: stands nowhere
      {"\t", "\n\r", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KTStrLib::HexStringFromString(c.rsep).toStdString());
    const RecordSpanReader reader(bytes, c.fsep, c.rsep, c.trim);
    EXPECT_EQ(reader.records(), databaseOfLines(bytes, c.fsep, c.rsep, c.trim));
  }
}

TEST(RecordSpanReader, RecordsAskedForInAnyOrder) {
  const QByteArray bytes = oddRecording();
  const QList<QStringList> all = databaseOfLines(bytes, "\t", "\n", true);
  RecordSpanReader reader(bytes, "\t", "\n", true);
  ASSERT_EQ(reader.count(), all.size());
  // Backwards, by strides that do and do not meet the places kept, and twice the same.
  QList<qsizetype> order;
  for (qsizetype i = all.size() - 1; i >= 0; i -= 37) order << i;
  for (qsizetype i = 0; i < all.size(); i += 16) order << i << i;
  for (qsizetype i = 5; i < all.size(); i += 3) order << i;
  for (const qsizetype i : order) ASSERT_EQ(reader.record(i), all.at(i)) << i;
  reader.removeFirst();
  EXPECT_EQ(reader.record(0), all.at(1));
  EXPECT_EQ(reader.record(reader.count() - 1), all.last());
}

TEST(RecordSpanReader, TheLeadingFieldsAloneAreTheFirstOfAllFields) {
  const QByteArray odd = oddRecording();
  // Separators of two characters that overlap themselves, leading, trailing and in runs.
  const QByteArray runs = "aaa b\naaaaa\n aa\naab aa \nbaaaaaaa\naaaaaaaab\n";
  const struct {
    QByteArray bytes;
    QString fsep;
    bool trim;
  } cases[] = {{odd, "\t", true},     {odd, "\t", false},    {odd, "0", true},
               {odd, "\u00A5", true}, {odd, "\u0081", true}, {odd, "", true},
               {odd, "\t ", true},    {runs, "aa", true},    {runs, "aa", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(KTStrLib::HexStringFromString(c.fsep).toStdString());
    const QList<QStringList> all = databaseOfLines(c.bytes, c.fsep, "\n", c.trim);
    const RecordSpanReader reader(c.bytes, c.fsep, "\n", c.trim);
    for (qsizetype i = 0; i < all.size(); ++i) {
      for (const qsizetype fields : {0, 1, 2, 3, 9})
        ASSERT_EQ(reader.record(i, fields), all.at(i).mid(0, fields)) << i << " " << fields;
    }
  }
}

TEST(RecordSpanReader, EmptyTextAndDroppedHeader) {
  EXPECT_TRUE(RecordSpanReader(QByteArray(), "\t", "\n", true).isEmpty());
  EXPECT_TRUE(RecordSpanReader("\n\n\n", "\t", "\n", true).isEmpty());

  RecordSpanReader reader("h1\th2\n\na\tb\nc\n", "\t", "\n", true);
  ASSERT_EQ(reader.count(), 3);
  reader.removeFirst();
  EXPECT_EQ(reader.records(), (QList<QStringList>{{"a", "b"}, {"c"}}));
  reader.clear();
  EXPECT_TRUE(reader.isEmpty());
}

TEST(RecordingText, SeparatorTagAsTheTextSearchesFindIt) {
  const QByteArray cases[] = {
      "Lab<sepcodes 0A,09>:Date_Time\tTempC\n1\t2\n",
      "Lab<SepCodes 0d0a,2c>:Date_Time,TempC\r\n",    // the lookup ignores case, removal does not
      "Lab<sepcodes 0A;09>x<sepcodes 0D,2C>:Date\n",  // the first tag does not fit the removal
      "Lab<sepcodes 0A,09",                           // no closing bracket: up to the end
      "Lab<sepcodes>:Date\n",                         // empty tag
      "Lab:Date_Time\tTempC\n",                       // none
      "\x80<sepcodes \xA5>\n",
  };
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.toStdString());
    RecordingText recording(bytes);
    const QString text = MacRoman::decode(bytes);
    EXPECT_EQ(recording.textBetween("<sepcodes", ">", ""),
              KTStrLib::stringBetweenBrackets(text, "<sepcodes", ">", kTrimNone, ""));
    EXPECT_EQ(recording.lengthBetween("<sepcodes", ">"),
              recording.textBetween("<sepcodes", ">", "").size());
    const std::optional<QString> removed =
        KTStrLib::searchAndReplaceGrep(text, "<sepcodes[ ,A-Za-z0-9]*>", "", 0, true, false, false);
    ASSERT_TRUE(removed);
    EXPECT_EQ(recording.removeSeparatorTag(), *removed != text);
    EXPECT_EQ(recording.text(), *removed);
  }
}

TEST(RecordingText, RemovingTheTagLeavesTheLinesAfterItWhereTheyAre) {
  QByteArray bytes = "Lab<sepcodes 0A,09>:Date_Time\tTempC\n";
  const qsizetype headerLength = bytes.size();
  for (int i = 0; i < 1000; ++i) bytes += "06/04/2019 10:00:00\t21.0\n";
  RecordingText recording(std::move(bytes));
  const char* const dataLines = recording.bytes().constData() + headerLength;
  ASSERT_TRUE(recording.removeSeparatorTag());
  EXPECT_TRUE(recording.bytes().startsWith("Lab:Date_Time\tTempC\n06/04/2019"));
  // Only the text before the tag moved: the data lines stand at the same address.
  EXPECT_EQ(recording.bytes().constData() + recording.bytes().indexOf('\n') + 1, dataLines);
}

TEST(RecordingText, LineEndingAsTheFileSearchFindsIt) {
  const struct {
    QByteArray text;
    QString ending;
  } cases[] = {
      {"a\nb\n", "\n"},        {"a\r\nb\r\n", "\r\n"}, {"a\rb\r", "\r"},
      {"a\rb\nc\r\n", "\r\n"}, {"a\n\rb", "\r"},       {"", "\n"},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(RecordingText(c.text).lineEnding(), c.ending);
    QFile file(folder.filePath("f.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.text);
    file.close();
    EXPECT_EQ(KTStrLib::lineEndingOfFileSystemItem(file.fileName()), c.ending);
  }
}

TEST(RecordingText, UnreadableFileIsEmpty) {
  EXPECT_TRUE(RecordingText::fromFile("/nonexistent/recording.txt").bytes().isEmpty());
  // Neither endless nor blocking: what is no regular file reads as nothing, at once.
  EXPECT_TRUE(RecordingText::fromFile("/dev/zero").bytes().isEmpty());
  QTemporaryDir folder;
  const QString fifo = folder.filePath("recording.txt");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  EXPECT_TRUE(RecordingText::fromFile(fifo).bytes().isEmpty());
}

}  // namespace
