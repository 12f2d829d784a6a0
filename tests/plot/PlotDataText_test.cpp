/*
 * Checks the tab-separated text made from a plot's series and the saving of that text. The first
 * row holds the plot title and then an x title and a name for each series; the rows below leave
 * the title column empty. The saving tests write into a temporary directory and read the file back
 * as bytes, so they also see the encoding and what a refused or failed write leaves behind.
 */
#include "plot/PlotDataText.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileSizeLimit.h"
#include "ZoneAndLocale.h"

namespace {

// A series that has run out leaves both its cells empty, so the later columns stay in place: row
// four starts with three tabs before B's x of 4.
TEST(PlotDataTextTest, SeriesOfThreeAndFivePointsGiveFiveRows) {
  const QList<QList<QPointF>> points = {
      {{1, 23.45}, {2, 24}, {3, 25}},
      {{1, 50}, {2, 51}, {3, 52}, {4, 53}, {5, 54}},
  };
  const std::optional<QString> text =
      PlotDataText::text("P", "X", {"A", "B"}, 1, QDateTime(), points);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "P\tX\tA\tX\tB\n"
            "\t1.000000e+00\t2.345000e+01\t1.000000e+00\t5.000000e+01\n"
            "\t2.000000e+00\t2.400000e+01\t2.000000e+00\t5.100000e+01\n"
            "\t3.000000e+00\t2.500000e+01\t3.000000e+00\t5.200000e+01\n"
            "\t\t\t4.000000e+00\t5.300000e+01\n"
            "\t\t\t5.000000e+00\t5.400000e+01\n");
}

TEST(PlotDataTextTest, RecordingPlotHeaderNamesTheXTitleBeforeEverySeries) {
  const QStringList names = {"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"};
  // Five series without points give the heading row alone.
  const std::optional<QString> text = PlotDataText::text("VORN Plot: Lab", "Date_Time", names, 0,
                                                         QDateTime(), QList<QList<QPointF>>(5));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "VORN Plot: Lab\tDate_Time\tTempC\tDate_Time\tTempF\tDate_Time\tDewPtC\tDate_Time\t"
            "DewPtF\tDate_Time\tRelHum%\n");
}

TEST(PlotDataTextTest, DateXIsTheReferenceDatePlusXSeconds) {
  useZoneAndLocale("UTC", "en_US");
  // 90 seconds after 09:58:30 is 10:00:00. The reference date has no zone of its own and is taken
  // as local time, hence the fixed zone above.
  const QDateTime ref(QDate(2019, 6, 4), QTime(9, 58, 30));
  const std::optional<QString> text =
      PlotDataText::text("P", "Date_Time", {"TempC"}, 0, ref, {{{90.0, 21.5}}});
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "P\tDate_Time\tTempC\n\t06/04/2019 10:00:00\t2.150000e+01\n");
}

TEST(PlotDataTextTest, NoSeriesNoText) {
  EXPECT_FALSE(PlotDataText::text("P", "X", {}, 1, QDateTime(), {}));
}

TEST(PlotDataTextTest, WritesMacRomanAtomicallyAndRefusesWhatItCannotEncode) {
  QTemporaryDir dir;
  const QUrl location = QUrl::fromLocalFile(dir.filePath("data.txt"));
  ASSERT_TRUE(PlotDataText::write(QString::fromUtf8("Temp \u00b0C\n"), location));
  QFile file(location.toLocalFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The degree sign is the single byte A1 in Mac Roman. The literal is split because a hex escape
  // takes every hex digit that follows, and C is one.
  EXPECT_EQ(file.readAll(), QByteArray("Temp \xa1"
                                       "C\n"));
  file.close();

  // Mac Roman has no such character, so the write must refuse and leave the earlier file as it
  // was.
  EXPECT_FALSE(PlotDataText::write(QString::fromUtf8("\u4e2d"), location));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Temp \xa1"
                                       "C\n"));
}

// A buffered atomic save used to report success after a full disk and leave an empty file.
TEST(PlotDataTextTest, AFailedWriteLeavesTheOldText) {
  QTemporaryDir dir;
  const QUrl location = QUrl::fromLocalFile(dir.filePath("data.txt"));
  ASSERT_TRUE(PlotDataText::write("old rows\n", location));
  {
    // The limit lives in its own block, which ends before the file is read back; 4096 characters
    // do not fit into its 1024 bytes.
    const FileSizeLimit limit(1024);
    EXPECT_FALSE(PlotDataText::write(QString(4096, 'x'), location));
  }
  QFile file(location.toLocalFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "old rows\n");
  // Hidden files are listed too, so a temporary file left by the failed write would show.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.txt"});
}

}  // namespace
