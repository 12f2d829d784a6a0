#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUrl>

#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/loop/Panels.h"
#include "plot/VORNTempPlotter.h"
#include "recording/RecordingFormat.h"

namespace {

// The values of reading k, column by column in the format's order.
double valueOf(int k, int column) { return 10.0 * (column + 1) + 0.25 * k - 0.0001 * column; }

// A recording plot's reading alone, without its window.
class RecordingReadBack : public VORNTempPlotter {
 public:
  using ZRK_XYPlotter::maximumValueForXData;
  using ZRK_XYPlotter::minimumValueForXData;
};

// Every column-switch set with both separator sets of the preferences sheet: what the writer
// writes, the recording plot reads back with the same names, x title and values.
TEST(RecordingRoundTrip, WhatTheWriterWritesThePlotReadsBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  VORNAppDelegate delegate;
  delegate.prefs = VORNPrefs::initWithHardDefaults().release();
  delegate.prefs->setParent(&delegate);
  delegate.localVorn = new VORNDevice(nullptr, true, &delegate);
  VORNPrefs& prefs = *delegate.prefs;
  VORNData& reading = delegate.localVorn->readData();
  QString chosen;
  Panels::main().setResponder([&chosen](const Panels::Request&) {
    Panels::Answer answer;
    answer.path = chosen;
    return answer;
  });
  const QDateTime start(QDate(2026, 3, 4), QTime(5, 6, 7));
  constexpr int kLines = 4;

  const struct { QString recordSep, fieldSep; } separators[] = {{"\n", "\t"}, {"\r\n", ","}};
  for (const auto& sep : separators) {
    for (unsigned switches = 0; switches < 32; ++switches) {
      const QStringList columns = RecordingFormat::columnNames(switches);
      SCOPED_TRACE(QStringLiteral("%1 %2")
                       .arg(sep.fieldSep == "," ? "CRLF," : "LF\\t")
                       .arg(switches)
                       .toStdString());
      prefs.setVORNName(QStringLiteral("Lab 1"));
      prefs.setFileRecordSEP(sep.recordSep);
      prefs.setFileFieldSEP(sep.fieldSep);
      prefs.setWriteTempC(switches & 1);
      prefs.setWriteTempF(switches & 2);
      prefs.setWriteDPC(switches & 4);
      prefs.setWriteDPF(switches & 8);
      prefs.setWriteRH(switches & 16);
      chosen = dir.filePath(QStringLiteral("r%1_%2.xls").arg(switches).arg(sep.fieldSep == ","));

      delegate.RecordToFile();
      ASSERT_TRUE(delegate.localVorn->recording());
      for (int k = 0; k < kLines; ++k) {
        reading.setCurrDate(start.addSecs(60 * k));
        reading.setCurrTempC(valueOf(k, 0));
        reading.setCurrTempF(valueOf(k, 1));
        reading.setCurrDPC(valueOf(k, 2));
        reading.setCurrDPF(valueOf(k, 3));
        reading.setCurrRH(valueOf(k, 4));
        delegate.writeDataToFile();
      }
      delegate.StopRecording();

      RecordingReadBack plot;
      // A recording of no column has a header of one field: nothing to plot.
      ASSERT_EQ(plot.readPlotData(QUrl::fromLocalFile(chosen)), !columns.isEmpty());
      if (columns.isEmpty()) continue;
      EXPECT_EQ(plot.headers().graphNames(), columns);
      EXPECT_EQ(plot.headers().xAxisTitle(), RecordingFormat::kXTitle);
      EXPECT_EQ(plot.headers().plotTitle(), QStringLiteral("VORN Plot: Lab 1"));
      EXPECT_EQ(plot.minimumValueForXData, 0);
      EXPECT_EQ(plot.maximumValueForXData, 60 * (kLines - 1));
      ASSERT_EQ(plot.plotPoints().size(), columns.size());
      qsizetype series = 0;
      for (int column = 0; column < 5; ++column) {
        if (!(switches & (1u << column))) continue;
        const QList<PointRecord>& points = plot.plotPoints().at(series++);
        ASSERT_EQ(points.size(), kLines);
        for (int k = 0; k < kLines; ++k) {
          EXPECT_EQ(points.at(k).xPlotKey, 60.0 * k);
          // Written with the factory's four decimals.
          EXPECT_NEAR(points.at(k).yPlotKey, valueOf(k, column), 0.5e-4);
        }
      }
    }
  }
  Panels::main().setResponder({});
}

}  // namespace
