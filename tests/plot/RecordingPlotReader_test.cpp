#include "plot/RecordingPlotReader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

QUrl fixture(const char* name) {
  return QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/") + QLatin1String(name));
}

struct Case {
  const char* file;
  bool plottable;
  QString recordSeparator;
  QString fieldSeparator;
  QString deviceName;
  QString xTitle;
  QStringList series;
  int dataRecords;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class RecordingPlotReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(RecordingPlotReaderCases, ReadsSeparatorsHeaderAndRecords) {
  const Case& c = GetParam();
  const RecordingPlotData data = RecordingPlotReader::read(fixture(c.file));
  EXPECT_EQ(data.plottable, c.plottable);
  EXPECT_EQ(data.recordSeparator, c.recordSeparator);
  EXPECT_EQ(data.fieldSeparator, c.fieldSeparator);
  EXPECT_EQ(data.deviceName, c.deviceName);
  EXPECT_EQ(data.xTitle, c.xTitle);
  EXPECT_EQ(data.seriesNames, c.series);
  EXPECT_EQ(data.dataRecords.count(), c.dataRecords);
}

const QStringList kAll = {"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"};

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RecordingPlotReaderCases,
    ::testing::Values(
        Case{"defaults.xls", true, "\n", "\t", "Lab 1", "Date_Time", kAll, 3},
        Case{"notag_crlf.xls", true, "\r\n", "\t", "Lab 1", "Date_Time", {"TempC", "RelHum%"}, 3},
        Case{
            "crlf_comma_lower.xls", true, "\r\n", ",", "Lab 1", "Date_Time", {"TempC", "TempF"}, 3},
        Case{"one_code.xls", true, "\n", "\t", "Lab 1", "Date_Time", {"TempC"}, 3},
        // Read at line feeds, CR LF lines keep no CR, and a line of a CR alone is empty.
        Case{"tag_lf_crlf_lines.xls",
             true,
             "\n",
             "\t",
             "Lab 1",
             "Date_Time",
             {"TempC", "RelHum%"},
             3},
        Case{"three_records.xls", false, "\n", "\t", "", "", {}, 0},
        Case{"four_records.xls", true, "\n", "\t", "Lab 1", "Date_Time", {"TempC"}, 3},
        Case{"all_off.xls", false, "\n", "\t", "", "", {}, 0},
        Case{"name_colon.xls", true, "\n", "\t", "Lab", "1", {"TempC"}, 3},
        // The name's separator no longer shifts the series: each keeps its own column.
        Case{"name_fieldsep.xls",
             true,
             "\n",
             "\t",
             "Lab\tEast",
             "Date_Time",
             {"TempC", "RelHum%"},
             3},
        // Recordings resumed with columns switched off: lines with fewer values than the header
        // names keep the header's names.
        Case{"resumed_one_value.xls", true, "\n", "\t", "Lab 1", "Date_Time", kAll, 3},
        Case{"resumed_three_values.xls", true, "\n", "\t", "Lab 1", "Date_Time", kAll, 3},
        Case{"resumed_mixed.xls", true, "\n", "\t", "Lab 1", "Date_Time", kAll, 4},
        Case{"short_first_line.xls", true, "\n", "\t", "Lab 1", "Date_Time", kAll, 4}),
    [](const auto& info) {
      QString name = QString::fromLatin1(info.param.file).section('.', 0, 0);
      return name.toStdString();
    });

TEST(RecordingPlotReaderTest, DataRecordsKeepTheirFieldsInOrder) {
  const RecordingPlotData data = RecordingPlotReader::read(fixture("name_fieldsep.xls"));
  ASSERT_EQ(data.dataRecords.count(), 3);
  EXPECT_EQ(data.dataRecords.record(0), QStringList({"06/04/2019 10:00:00", "21.0", "49.0"}));
  // The CR of a CR LF line read at line feeds ends no field, not even an empty one.
  const RecordingPlotData crlf = RecordingPlotReader::read(fixture("tag_lf_crlf_lines.xls"));
  ASSERT_EQ(crlf.dataRecords.count(), 3);
  EXPECT_EQ(crlf.dataRecords.record(0), QStringList({"06/04/2019 10:00:00", "21.0", "49.0"}));
  EXPECT_EQ(crlf.dataRecords.record(2), QStringList({"06/04/2019 10:02:00", "23.0", ""}));
}

TEST(RecordingPlotReaderTest, MissingOrEmptyFilesAreNotPlottable) {
  QTemporaryDir dir;
  EXPECT_FALSE(RecordingPlotReader::read(QUrl::fromLocalFile(dir.filePath("none.xls"))).plottable);
  QFile empty(dir.filePath("empty.xls"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  EXPECT_FALSE(RecordingPlotReader::read(QUrl::fromLocalFile(empty.fileName())).plottable);
  EXPECT_FALSE(RecordingPlotReader::read(QUrl()).plottable);
}

TEST(RecordingPlotReaderTest, AFileOverTheLimitIsRefusedUnread) {
  QTemporaryDir dir;
  // Sparse: two gigabytes of nothing that no disk holds and no read ever touches.
  QFile big(dir.filePath("big.xls"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write("Lab:Date_Time\tTempC\n1\t2\n1\t2\n1\t2\n");
  ASSERT_TRUE(big.resize(qint64(2) << 30));
  big.close();
  const RecordingPlotData data = RecordingPlotReader::read(QUrl::fromLocalFile(big.fileName()));
  EXPECT_FALSE(data.plottable);
  EXPECT_TRUE(data.dataRecords.isEmpty());
}

TEST(RecordingPlotReaderTest, FewerThanFourRecordsAreNotPlottableWhateverTheirLength) {
  // One line of many fields (the header is never split), or of NUL bytes without any line end.
  const QByteArray texts[] = {
      "Lab<sepcodes 0A,09>:Date_Time" + QByteArray(100000, '\t') + "\n",
      QByteArray(100000, '\0'),
      "Lab:Date_Time\tTempC\r\n1\t2\r\n1\t2\r\n",
  };
  QTemporaryDir dir;
  for (const QByteArray& text : texts) {
    QFile file(dir.filePath("one_line.xls"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    const RecordingPlotData data = RecordingPlotReader::read(QUrl::fromLocalFile(file.fileName()));
    EXPECT_FALSE(data.plottable);
    EXPECT_TRUE(data.seriesNames.isEmpty());
  }
}

TEST(RecordingPlotReaderTest, ASeparatorTagThatRunsOnIsNoTag) {
  const QByteArray lines = "\n1\t2\n1\t2\n1\t2\n";
  const struct {
    QByteArray text;
    bool plottable;
  } cases[] = {
      // Without its closing bracket the tag runs to the end of the text.
      {"Lab<sepcodes 0A" + QByteArray(5000, 'A') + ":Date_Time\tTempC" + lines, false},
      {"Lab<sepcodes 0A" + QByteArray(5000, ',') + ">:Date_Time\tTempC" + lines, false},
      // Long, but within what two separators' codes may take.
      {"Lab<sepcodes 0A," + QByteArray(2000, ' ') + "09>:Date_Time\tTempC" + lines, true},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    QFile file(dir.filePath("tag.xls"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.text);
    file.close();
    const RecordingPlotData data = RecordingPlotReader::read(QUrl::fromLocalFile(file.fileName()));
    EXPECT_EQ(data.plottable, c.plottable) << c.text.size();
  }
}

TEST(RecordingPlotReaderTest, APipeIsNotReadAndNotPlottable) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe.xls");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // Opening the pipe for reading would wait for a writer that never comes.
  EXPECT_FALSE(RecordingPlotReader::read(QUrl::fromLocalFile(fifo)).plottable);
  EXPECT_FALSE(RecordingPlotReader::read(QUrl::fromLocalFile("/dev/null")).plottable);
}

TEST(RecordingPlotReaderTest, RejoinsTheLeadingFieldsUpToTheFirstColon) {
  struct {
    QStringList header;
    QStringList joined;
  } const cases[] = {
      {{"A", "B", "C:Date_Time", "TempC"}, {"A\tB\tC:Date_Time", "TempC"}},
      {{"A:Date_Time", "TempC", "x:y"}, {"A:Date_Time", "TempC", "x:y"}},
      // Without a colon no field is known to belong to the first.
      {{"A", "TempC", "TempF"}, {"A", "TempC", "TempF"}},
      {{"A", "B:C", "D:E"}, {"A\tB:C", "D:E"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    QStringList header = c.header;
    RecordingPlotReader::rejoinDeviceName(header, "\t");
    EXPECT_EQ(header, c.joined) << c.header.join('|').toStdString();
  }
}

}  // namespace
