#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "KeptIcuLocale.h"
#include "ZoneAndLocale.h"
#include "app/RecordingNumberFormat.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/loop/Panels.h"
#include "platform/text/Localization.h"

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A controller with a connected device holding one fixed reading, and a save panel that answers
// `chosen` (none: cancelled).
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    delegate.prefs = VORNPrefs::initWithHardDefaults().release();
    delegate.prefs->setParent(&delegate);
    delegate.localVorn = new VORNDevice(nullptr, true, &delegate);
    VORNData& reading = delegate.localVorn->readData();
    reading.setCurrDate(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    reading.setCurrTempC(21.34);
    reading.setCurrTempF(70.412);
    reading.setCurrDPC(10.5);
    reading.setCurrDPF(50.9);
    reading.setCurrRH(49.8765);
    reading.setReaderror(0);
    Panels::main().setResponder([this](const Panels::Request& request) {
      Panels::Answer answer;
      if (const auto* save = std::get_if<Panels::SavePanelRequest>(&request)) {
        lastRequest = *save;
        ++panelsShown;
        answer.path = chosen;
      }
      return answer;
    });
  }
  void TearDown() override { Panels::main().setResponder({}); }

  QString path(const QString& name) const { return dir.filePath(name); }
  // Starts recording into a.xls and then switches every column but TempC off, so that the lines
  // written next hold the date and TempC; answers the header, which has every column.
  QByteArray recordTempCAlone() {
    chosen = path("a.xls");
    delegate.RecordToFile();
    prefs().setWriteTempF(false);
    prefs().setWriteDPC(false);
    prefs().setWriteDPF(false);
    prefs().setWriteRH(false);
    return readAll(*chosen);
  }
  VORNDevice& device() { return *delegate.localVorn; }
  VORNPrefs& prefs() { return *delegate.prefs; }

  QTemporaryDir dir;
  VORNAppDelegate delegate;
  std::optional<QString> chosen;
  Panels::SavePanelRequest lastRequest;
  int panelsShown = 0;
};

// Sets an environment variable for the life of the object.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const QString& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, value.toUtf8());
  }
  ~EnvironmentOverride() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

struct FileCase {
  const char* fixture;
  const char* name;
  const char* recordSep;
  const char* fieldSep;
  bool columns[5];  // TempC, TempF, DewPtC, DewPtF, RelHum%
};

}  // namespace

TEST_F(Recording, RecordTwoLinesAndStopGiveTheFixtureBytes) {
  const FileCase cases[] = {
      {"defaults.xls", "VORNName", "\n", "\t", {true, true, true, true, true}},
      {"crlf_comma.xls", "Lab 3", "\r\n", ",", {true, true, true, true, true}},
      {"all_off.xls", "VORNName", "\n", "\t", {false, false, false, false, false}},
      {"rh_only.xls", "VORNName", "\n", "\t", {false, false, false, false, true}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    prefs().setVORNName(QString::fromUtf8(c.name));
    prefs().setFileRecordSEP(QString::fromUtf8(c.recordSep));
    prefs().setFileFieldSEP(QString::fromUtf8(c.fieldSep));
    prefs().setWriteTempC(c.columns[0]);
    prefs().setWriteTempF(c.columns[1]);
    prefs().setWriteDPC(c.columns[2]);
    prefs().setWriteDPF(c.columns[3]);
    prefs().setWriteRH(c.columns[4]);
    chosen = path(QString::fromUtf8(c.fixture));

    delegate.RecordToFile();
    ASSERT_TRUE(device().recording());
    EXPECT_FALSE(device().paused());
    EXPECT_TRUE(delegate.writeDataToFile());
    EXPECT_TRUE(delegate.writeDataToFile());
    delegate.StopRecording();

    EXPECT_EQ(readAll(*chosen),
              readAll(QStringLiteral(VORN_TEST_DATA "/recording/") + QString::fromUtf8(c.fixture)));
    EXPECT_FALSE(device().recording());
    EXPECT_TRUE(prefs().file_path().isEmpty());
    EXPECT_TRUE(prefs().file_pathBookmark().isNull());
  }
}

TEST_F(Recording, SavePanelAsksForAnXlsOrTxtFileWithTheExtensionShown) {
  chosen = path("a");
  delegate.RecordToFile();
  ASSERT_EQ(panelsShown, 1);
  EXPECT_EQ(lastRequest.allowedTypes, QStringList({"xls", "txt"}));
  EXPECT_FALSE(lastRequest.extensionHidden);
  EXPECT_EQ(lastRequest.defaultName, Localization::tr("save_dialog_default"));
  EXPECT_EQ(lastRequest.nameFieldLabel, Localization::tr("save_dialog_save_as"));
  EXPECT_EQ(lastRequest.title, Localization::tr("save_dialog_save"));
  EXPECT_EQ(lastRequest.prompt, Localization::tr("save_dialog_save"));
  EXPECT_EQ(lastRequest.message, Localization::tr("save_dialog_title"));
  // A name without an allowed extension gets the first one.
  EXPECT_EQ(prefs().file_path(), path("a.xls"));
  EXPECT_TRUE(QFile::exists(path("a.xls")));
  EXPECT_FALSE(prefs().file_pathBookmark().isNull());
}

// The save panel never opens in the folder the program was started from: it opens in the folder
// of the current or the last recording file, else in Documents, else at home.
TEST_F(Recording, SavePanelOpensWhereTheRecordingsAre) {
  const EnvironmentOverride home("HOME", path("home"));
  const EnvironmentOverride config("XDG_CONFIG_HOME", path("home/.config"));
  const QString documents = path("home/Documents");
  for (const char* folder : {"home", "current", "last", "gone"}) QDir(dir.path()).mkdir(folder);
  const auto folderOfNextPanel = [&] {
    chosen.reset();
    delegate.RecordToFile();
    return lastRequest.directory;
  };

  // Nothing recorded yet: home, or Documents once it exists.
  EXPECT_EQ(folderOfNextPanel(), path("home"));
  ASSERT_TRUE(QDir().mkpath(documents));
  EXPECT_EQ(folderOfNextPanel(), documents);
  // The current file's folder, as after a resumed recording ended by unplugging the sensor.
  prefs().setFile_path(path("current/a.xls"));
  EXPECT_EQ(folderOfNextPanel(), path("current"));
  // The last file's, after a recording that was stopped, and again after a cancelled panel.
  chosen = path("last/b.xls");
  delegate.RecordToFile();
  ASSERT_TRUE(device().recording());
  delegate.StopRecording();
  EXPECT_EQ(folderOfNextPanel(), path("last"));
  EXPECT_EQ(folderOfNextPanel(), path("last"));
  // A folder that is gone does not count.
  prefs().setFile_path(path("gone/c.xls"));
  ASSERT_TRUE(QDir(path("gone")).removeRecursively());
  EXPECT_EQ(folderOfNextPanel(), path("last"));
  ASSERT_TRUE(QDir(path("last")).removeRecursively());
  EXPECT_EQ(folderOfNextPanel(), documents);
}

TEST_F(Recording, EachLineFollowsTheFormatsInForceWhenItIsWritten) {
  const QByteArray header = recordTempCAlone();  // only the lines below see the switches

  prefs().setFileNumberFMT("%.1f C");
  prefs().setFileDateFMT("HH:mm");
  EXPECT_TRUE(delegate.writeDataToFile());
  prefs().setFileNumberFMT("%d");  // not a floating-point conversion: the factory format
  EXPECT_TRUE(delegate.writeDataToFile());
  EXPECT_EQ(readAll(*chosen), header + "05:06\t21.3 C\n05:06\t21.3400\n");
}

TEST_F(Recording, ALineOutsideMacRomanIsSkippedAndTheNextOneWritten) {
  const QByteArray header = recordTempCAlone();

  prefs().setFileDateFMT(QString::fromUtf8("'\u4e2d' HH"));
  EXPECT_FALSE(delegate.writeDataToFile());
  EXPECT_TRUE(device().writeFailed());
  EXPECT_EQ(readAll(*chosen), header);

  prefs().setFileDateFMT("HH");
  EXPECT_TRUE(delegate.writeDataToFile());
  EXPECT_FALSE(device().writeFailed());
  EXPECT_EQ(readAll(*chosen), header + "05\t21.3400\n");
}

// Where the locale's own digits have no Mac OS Roman byte, the file's dates take Latin digits in
// the locale's pattern; the scripting reply keeps the locale's digits, and a pattern of names
// outside Mac OS Roman still loses its line.
TEST_F(Recording, ArabicIndicDigitsBecomeLatinInTheFileAlone) {
  const KeptIcuLocale kept;
  useZoneAndLocale("America/New_York", "ar_EG");
  const QByteArray header = recordTempCAlone();

  prefs().setFileDateFMT("yyyy-MM-dd HH:mm:ss");
  EXPECT_TRUE(delegate.writeDataToFile());
  EXPECT_EQ(readAll(*chosen), header + "2026-03-04 05:06:07\t21.3400\n");
  EXPECT_EQ(device().vornDataCat("yyyy-MM-dd HH:mm:ss").value("currDate").toString(),
            QString::fromUtf16(u"\u0662\u0660\u0662\u0666-\u0660\u0663-\u0660\u0664 "
                               u"\u0660\u0665:\u0660\u0666:\u0660\u0667"));

  prefs().setFileDateFMT("MMM d, yyyy HH:mm:ss");
  EXPECT_FALSE(delegate.writeDataToFile());
  EXPECT_TRUE(device().writeFailed());
  EXPECT_EQ(readAll(*chosen), header + "2026-03-04 05:06:07\t21.3400\n");
}

TEST_F(Recording, RecordWhileNotConnectedDoesNothing) {
  device().setConnected(false);
  chosen = path("a.xls");
  delegate.RecordToFile();
  EXPECT_EQ(panelsShown, 0);
  EXPECT_FALSE(device().recording());
  EXPECT_FALSE(QFile::exists(*chosen));
}

TEST_F(Recording, RecordWhileRecordingEndsItAndKeepsThePath) {
  chosen = path("a.xls");
  delegate.RecordToFile();
  const QByteArray bookmark = prefs().file_pathBookmark();
  device().setPaused(true);
  delegate.RecordToFile();
  EXPECT_EQ(panelsShown, 1);
  EXPECT_FALSE(device().recording());
  EXPECT_FALSE(device().paused());
  EXPECT_EQ(prefs().file_path(), *chosen);
  EXPECT_EQ(prefs().file_pathBookmark(), bookmark);
}

TEST_F(Recording, CancellingClearsThePathAndBookmark) {
  prefs().setFile_path(path("old.xls"));
  prefs().setFile_pathBookmark(QByteArray("x"));
  chosen.reset();
  delegate.RecordToFile();
  EXPECT_FALSE(device().recording());
  EXPECT_TRUE(prefs().file_path().isEmpty());
  EXPECT_TRUE(prefs().file_pathBookmark().isNull());
}

TEST_F(Recording, AnExistingFileIsReplacedByTheHeader) {
  chosen = path("old.xls");
  QFile old(*chosen);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("previous content that is longer than the header line of the new recording\n");
  old.close();
  delegate.RecordToFile();
  EXPECT_EQ(readAll(*chosen), device().vornHeaderString(prefs()).toLatin1());
}

TEST_F(Recording, PauseAndResumeWriteNoSecondHeader) {
  chosen = path("a.xls");
  delegate.RecordToFile();
  delegate.TogglePlayPause();
  EXPECT_TRUE(device().paused());
  delegate.TogglePlayPause();
  EXPECT_FALSE(device().paused());
  delegate.writeDataToFile();
  EXPECT_EQ(readAll(*chosen),
            (device().vornHeaderString(prefs()) + device().vornDataString(prefs())).toLatin1());
}

TEST_F(Recording, ADeviceNameWithTheSeparatorsIsWrittenUnchanged) {
  prefs().setVORNName("Lab:1\tnorth");
  EXPECT_TRUE(device().vornHeaderString(prefs()).startsWith("Lab:1\tnorth<sepcodes 0A,09>"));
}

TEST_F(Recording, AFailedWriteIsShownAndClearedByTheNextGoodOne) {
  QStringList changes;
  QObject::connect(&device(), &VORNDevice::valueChanged,
                   [&](const QString& key, const QVariant&) { changes << key; });

  // The header cannot be written where no folder exists: recording still shows, the flag says why.
  chosen = path("missing/a.xls");
  delegate.RecordToFile();
  EXPECT_TRUE(device().recording());
  EXPECT_TRUE(device().writeFailed());
  EXPECT_TRUE(changes.contains("writeFailed"));
  EXPECT_FALSE(delegate.writeDataToFile());
  EXPECT_FALSE(QFile::exists(*chosen));
  EXPECT_TRUE(device().writeFailed());

  // The file appears again (restored by the user): the next line goes in and the flag clears.
  ASSERT_TRUE(QDir(dir.path()).mkdir("missing"));
  QFile restored(*chosen);
  ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
  restored.close();
  EXPECT_TRUE(delegate.writeDataToFile());
  EXPECT_FALSE(device().writeFailed());

  // Stopping forgets the file, and with it a failure of its writes.
  restored.remove();
  EXPECT_FALSE(delegate.writeDataToFile());
  ASSERT_TRUE(device().writeFailed());
  delegate.StopRecording();
  EXPECT_FALSE(device().writeFailed());
}

TEST_F(Recording, AHeaderOutsideMacRomanIsNotWrittenAndReported) {
  prefs().setVORNName(QString::fromUtf8("Sensor \u4e2d"));
  chosen = path("a.xls");
  delegate.RecordToFile();
  EXPECT_FALSE(QFile::exists(*chosen));
  EXPECT_TRUE(device().writeFailed());
}

TEST(RecordingNumberFormat, OnlyOneFloatingPointConversionIsApplied) {
  const struct {
    const char* format;
    bool valid;
    const char* text;  // of 21.34
  } cases[] = {
      {"%1.4f", true, "21.3400"},
      {"%.2lf%%", true, "21.34%"},
      {"T=%+08.1f C", true, "T=+00021.3 C"},
      {"%Le", true, "2.134000e+01"},
      {"%g", true, "21.34"},
      {"%a", true, "0x1.5570a3d70a3d7p+4"},
      {"%9.1E|", true, "  2.1E+01|"},
      {"%d", false, "21.3400"},
      {"%s", false, "21.3400"},
      {"%f %f", false, "21.3400"},
      {"%*f", false, "21.3400"},
      {"%.*f", false, "21.3400"},
      {"%n", false, "21.3400"},
      {"no conversion", false, "21.3400"},
      {"", false, "21.3400"},
      {"%", false, "21.3400"},
      {"%5.2f%", false, "21.3400"},
      {"%99999999.4f", false, "21.3400"},
      {"%.2000000000f", false, "21.3400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const RecordingNumberFormat format(QString::fromUtf8(c.format));
    EXPECT_EQ(format.isValid(), c.valid);
    EXPECT_EQ(format.apply(21.34), QString::fromUtf8(c.text));
  }
}

TEST_F(Recording, AHeaderThatDoesNotFitLeavesNoFileBehind) {
  chosen = path("full.xls");
  {
    const FileSizeLimit limit(10);
    delegate.RecordToFile();
  }
  EXPECT_TRUE(device().recording());
  EXPECT_TRUE(device().writeFailed());
  EXPECT_FALSE(QFile::exists(*chosen));
  // The lines after it go nowhere, as an append never creates a file.
  EXPECT_FALSE(delegate.writeDataToFile());
  EXPECT_FALSE(QFile::exists(*chosen));
}

TEST_F(Recording, OnlyARegularFileTakesTheHeader) {
  // A pipe behind a link: the atomic replacement would put a plain file in its place.
  const QString pipe = path("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  chosen = path("link.xls");
  ASSERT_TRUE(QFile::link(pipe, *chosen));
  delegate.RecordToFile();
  EXPECT_TRUE(device().writeFailed());
  EXPECT_TRUE(QFileInfo(*chosen).isSymLink());
  EXPECT_FALSE(QFileInfo(pipe).isFile());
}
