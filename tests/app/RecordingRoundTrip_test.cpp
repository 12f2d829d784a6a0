#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUrl>

#include "ControllerFixture.h"
#include "KeptIcuLocale.h"
#include "ZoneAndLocale.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/loop/Panels.h"
#include "platform/loop/Timer.h"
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

// A locale, and how a recording file writes 2026-03-04 05:06:07 there.
struct LocaleCase {
  const char* locale;
  const char* start;
};

// Locales whose own digits Mac OS Roman cannot hold, and one of Latin digits.
const LocaleCase kLocales[] = {
    {"ar_EG", "03/04/2026 05:06:07"}, {"ar_SA", "09/15/1447 05:06:07"},  // Umm al-Qura calendar
    {"fa_IR", "12/13/1404 05:06:07"},                                    // Persian calendar
    {"bn_BD", "03/04/2026 05:06:07"}, {"my_MM", "03/04/2026 05:06:07"},
    {"de_DE", "03/04/2026 05:06:07"},
};

class RecordingInLocale : public ControllerFixture,
                          public ::testing::WithParamInterface<LocaleCase> {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    useZoneAndLocale("America/New_York", GetParam().locale);
  }

  KeptIcuLocale keptLocale;
};

// With the factory settings, in the user's locale: every reading reaches the file, before and
// after a restart, and the file plots in that locale with each reading at its time.
TEST_P(RecordingInLocale, EveryReadingIsRecordedAndPlotsAtItsTime) {
  const QString path = home.path() + "/recording.txt";
  launchConnected([](VORNPrefs& p) { p.setResumeRecording(true); });
  savePath = path;
  controller->RecordToFile();
  ASSERT_TRUE(vorn().recording());
  const QDateTime start = local(2026, 3, 4, 5, 6, 7);
  VORNData& reading = vorn().readData();
  reading.setCurrTempC(21.34);
  reading.setCurrTempF(70.412);
  reading.setCurrDPC(10.5);
  reading.setCurrDPF(50.9);
  reading.setCurrRH(49.8765);
  for (int k = 0; k < 3; ++k) {
    reading.setCurrDate(start.addSecs(60 * k));
    EXPECT_TRUE(controller->writeDataToFile());
  }
  ASSERT_EQ(fileLines(path).size(), 4);
  EXPECT_EQ(fileLines(path)[1], QString::fromLatin1(GetParam().start) +
                                    "\t21.3400\t70.4120\t10.5000\t50.9000\t49.8765");

  // A restart resumes into the file; the sensor's readings go on into it.
  controller->applicationWillTerminate();
  ControllerFixture::TearDown();
  ControllerFixture::SetUp();
  unit = sensor->plugIn();
  launch();
  ASSERT_TRUE(waitFor([&] { return vorn().connected(); }));
  ASSERT_TRUE(vorn().recording());
  QList<QDateTime> taken;
  controller->StartVORNTimer(nullptr);
  taken << vorn().readData().currDate();
  controller->VORNTimer->fire();
  taken << vorn().readData().currDate();
  controller->StopVORNTimer(nullptr);
  EXPECT_FALSE(vorn().writeFailed());
  ASSERT_EQ(fileLines(path).size(), 6);

  RecordingReadBack plot;
  ASSERT_TRUE(plot.readPlotData(QUrl::fromLocalFile(path)));
  EXPECT_EQ(plot.headers().refDate(), std::optional<QDateTime>(start));
  ASSERT_EQ(plot.plotPoints().size(), 5);
  const QList<PointRecord>& points = plot.plotPoints().at(0);
  ASSERT_EQ(points.size(), 5);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(points.at(k).xPlotKey, 60.0 * k);
    EXPECT_NEAR(points.at(k).yPlotKey, 21.34, 0.5e-4);
  }
  // The file holds whole seconds.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(points.at(3 + k).xPlotKey,
              double(taken[k].toSecsSinceEpoch() - start.toSecsSinceEpoch()));
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, RecordingInLocale, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                           return std::string(info.param.locale);
                         });

}  // namespace
