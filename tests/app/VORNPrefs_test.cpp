/*
 * Exercises the VORNPrefs record in memory (defaults, setters, copying, unit conversion,
 * description) and then through its saved property list file. The factory list is the shared
 * reference: small helpers derive variants of it, turn them into archive bytes, and the PrefsFile
 * fixture writes those bytes to the path that initFromFile reads. Whole records are compared
 * through Qt's property system, so a newly declared property joins those comparisons by itself.
 * The saved form is also checked from outside, by Python's plistlib and by byte comparison with
 * stored fixture files.
 */
#include "app/VORNPrefs.h"
#include "FileSizeLimit.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMetaProperty>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

// Must stay above kFactoryStored, which copies it during start-up: objects of one source file are
// constructed in the order they are defined, so swapping the two would copy a string that does not
// exist yet.
const QString kFactoryEmail = "someone@example.com";

// The stored keys and values of a factory record, in the archive order.
const QList<std::pair<QString, QVariant>> kFactoryStored = {
    {"VORNName", "VORNName"},
    {"displayDateFMT", "MM/dd/yyyy HH:mm:ss"},
    {"fileDateFMT", "MM/dd/yyyy HH:mm:ss"},
    {"fileNumberFMT", "%1.4f"},
    {"fileFieldSEP", "\t"},
    {"fileRecordSEP", "\n"},
    {"file_path", ""},
    {"file_pathBookmark", QVariant()},
    {"writeTempC", true},
    {"writeTempF", true},
    {"writeDPC", true},
    {"writeDPF", true},
    {"writeRH", true},
    {"displayC", true},
    {"startOnConnect", true},
    {"resumeRecording", true},
    {"miniWindowFloats", true},
    {"durationSeconds", 15.0},
    {"ALRM_Name", "Someone"},
    {"ALRM_Email", kFactoryEmail},
    {"ALRM_active", false},
    {"ALRM_1hour", true},
    {"ALRM_temp", false},
    {"ALRM_dewpt", false},
    {"ALRM_relh", false},
    {"ALRM_disconnect", false},
    {"ALRM_hitemp", 48.0},
    {"ALRM_lotemp", 0.0},
    {"ALRM_hidewpt", 48.0},
    {"ALRM_lodewpt", 0.0},
    {"ALRM_hirelh", 80.0},
    {"ALRM_lorelh", 20.0},
};

// A preferences archive whose record holds exactly these values.
QByteArray archiveOf(const QList<std::pair<QString, QVariant>>& values,
                     const QString& className = "VORNPrefs") {
  // The name given to encodeObject is the key the reader looks up and stays "VORNPrefs" even when
  // className differs, so a caller can vary the recorded class without moving the record.
  KeyedArchiver archiver;
  archiver.encodeObject("VORNPrefs", {className, "NSObject"}, [&](KeyedArchiver& c) {
    for (const auto& [key, value] : values) {
      // The C++ type of the value picks the stored kind, so numbers in the lists need a decimal
      // point: 15.0 is stored as a double, while a plain 15 would be an int and fall through to
      // encodeObject. Texts, byte data and the invalid QVariant that stands for "none" take the
      // default branch on purpose.
      switch (value.typeId()) {
        case QMetaType::Bool:
          c.encodeBool(value.toBool(), key);
          break;
        case QMetaType::Double:
          c.encodeDouble(value.toDouble(), key);
          break;
        default:
          c.encodeObject(value, key);
      }
    }
  });
  return archiver.finishEncoding();
}

// Replaces one value in place, so the archive order is kept. The new value may have another type
// than the old one, which is how archives with values of the wrong kind are made. A key that is
// not in the list matches nothing and yields the plain factory list.
QList<std::pair<QString, QVariant>> factoryWith(const QString& key, const QVariant& value) {
  auto values = kFactoryStored;
  for (auto& entry : values)
    if (entry.first == key) entry.second = value;
  return values;
}

// Leaves the named keys out altogether, which differs from storing a none or an empty text for
// them. The remaining keys keep their order.
QList<std::pair<QString, QVariant>> factoryWithout(const QStringList& keys) {
  auto values = kFactoryStored;
  values.removeIf([&](const auto& entry) { return keys.contains(entry.first); });
  return values;
}

// Gives each test its own temporary folder, deleted with the fixture object, so no test sees
// another's files. The Preferences subfolder is not created up front: load() makes it, and tests
// that bypass load() either make it themselves or rely on savePreferences to do so.
class PrefsFile : public ::testing::Test {
 protected:
  QString path() const { return dir.filePath("Preferences/MacVORN_preferences.plist"); }
  // Writes the bytes over whatever is at path() and loads them straight back. The file is closed
  // before loading because QFile buffers its writes and the reader opens the file separately. The
  // caller may pass null for loaded when the outcome flag does not matter.
  std::unique_ptr<VORNPrefs> load(const QByteArray& bytes, bool* loaded = nullptr) {
    QDir().mkpath(dir.filePath("Preferences"));
    QFile file(path());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return VORNPrefs::initFromFile(path(), loaded);
  }
  QTemporaryDir dir;
};

// Every property of the two records, compared one by one.
void expectSameProperties(const VORNPrefs& actual, const VORNPrefs& expected) {
  // Starting at propertyOffset() skips what QObject itself declares, such as objectName, and
  // leaves the properties declared by VORNPrefs. State without a declared property is not compared
  // here and needs its own check.
  const QMetaObject* meta = &VORNPrefs::staticMetaObject;
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    EXPECT_EQ(p.read(&actual), p.read(&expected)) << p.name();
  }
}

// The values an archive without any key loads as.
std::unique_ptr<VORNPrefs> missingValues() {
  // Two settings differ from the factory record when their keys are absent: the interval becomes
  // 5.0 instead of 15.0, and ALRM_1hour becomes false instead of true. Everything else falls back
  // to its factory value.
  auto p = VORNPrefs::initWithHardDefaults();
  p->setReadInterval(5.0);
  p->setALRM_1hour(false);
  return p;
}

}  // namespace

TEST(VORNPrefsRecord, FactoryValues) {
  const auto p = VORNPrefs::initWithHardDefaults();
  for (const auto& [key, value] : kFactoryStored) {
    // The archive key and the property name differ for this one setting. Without the mapping,
    // property() would return an invalid value for "durationSeconds".
    const QString property = key == "durationSeconds" ? "readInterval" : key;
    const QVariant actual = p->property(property.toLatin1().constData());
    // The list holds an invalid QVariant for the bookmark, while the property yields a byte array,
    // so the two cannot be compared directly. The check is for a null array, which is stricter
    // than an empty one.
    if (key == "file_pathBookmark")
      EXPECT_TRUE(actual.toByteArray().isNull());
    else
      EXPECT_EQ(actual, value) << key.toStdString();
  }
  EXPECT_TRUE(p->wasDisplayC());
  EXPECT_FALSE(p->running());
  EXPECT_FALSE(p->ALRM_last().isValid());
}

TEST(VORNPrefsRecord, InitLeavesTheSixTextsEmpty) {
  const auto blank = VORNPrefs::init();
  const auto factory = VORNPrefs::initWithHardDefaults();
  for (const char* key : {"VORNName", "displayDateFMT", "fileDateFMT", "fileNumberFMT",
                          "fileFieldSEP", "fileRecordSEP"}) {
    EXPECT_EQ(blank->property(key).toString(), "") << key;
    // Blanking the same six texts in the factory record lets the comparison below prove that
    // init() and initWithHardDefaults() agree on all other properties. Null and empty QStrings
    // compare equal, so QString() matches the "" expected above.
    factory->setProperty(key, QString());
  }
  expectSameProperties(*blank, *factory);
}

// The signal carries the property name and the value held before the call. Setting 50.0 twice
// therefore reports 48.0 first and 50.0 second: the setter does not suppress a change to the same
// value, and listeners have to cope with that.
TEST(VORNPrefsRecord, EverySetterNotifiesWithTheOldValueAlsoWhenUnchanged) {
  VORNPrefs p;
  QSignalSpy spy(&p, &VORNPrefs::valueChanged);
  p.setALRM_hitemp(50.0);
  p.setALRM_hitemp(50.0);
  p.setFile_path("/tmp/x.xls");
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy[0][0].toString(), "ALRM_hitemp");
  EXPECT_EQ(spy[0][1].toDouble(), 48.0);
  EXPECT_EQ(spy[1][1].toDouble(), 50.0);
  EXPECT_EQ(spy[2][0].toString(), "file_path");
  EXPECT_EQ(spy[2][1].toString(), "");
  // Every writable property emits once, under its own name.
  const QMetaObject* meta = &VORNPrefs::staticMetaObject;
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty prop = meta->property(i);
    spy.clear();
    // Writing back the value just read changes nothing, yet must still emit exactly once. A
    // property without a setter, or one whose setter also triggers another setter's signal, fails
    // the count.
    prop.write(&p, prop.read(&p));
    ASSERT_EQ(spy.count(), 1) << prop.name();
    EXPECT_EQ(spy[0][0].toString(), prop.name());
  }
}

TEST(VORNPrefsRecord, UnitConversions) {
  EXPECT_DOUBLE_EQ(VORNPrefs::convCtoF(100.0), 212.0);
  EXPECT_DOUBLE_EQ(VORNPrefs::convFtoC(-40.0), -40.0);

  // The direction follows displayC, the unit wanted now: with false, 48.0 becomes 48 * 1.8 + 32 =
  // 118.4 and 0.0 becomes 32.0. This happens although wasDisplayC already equals displayC, so the
  // method does not use that pair to skip the work. Humidity limits carry no temperature unit and
  // stay put.
  auto p = VORNPrefs::initWithHardDefaults();
  p->setDisplayC(false);
  p->setWasDisplayC(false);
  p->convertAlarmTemps();
  EXPECT_DOUBLE_EQ(p->ALRM_hitemp(), 118.4);
  EXPECT_DOUBLE_EQ(p->ALRM_lotemp(), 32.0);
  EXPECT_DOUBLE_EQ(p->ALRM_hidewpt(), 118.4);
  EXPECT_DOUBLE_EQ(p->ALRM_lodewpt(), 32.0);
  EXPECT_EQ(p->ALRM_hirelh(), 80.0);
  EXPECT_EQ(p->ALRM_lorelh(), 20.0);
  p->setDisplayC(true);
  p->convertAlarmTemps();
  EXPECT_DOUBLE_EQ(p->ALRM_hitemp(), 48.0);
  // The way back to zero subtracts 32 from a computed number, so a tiny remainder is allowed.
  // EXPECT_DOUBLE_EQ tolerates a few units in the last place, which around zero is practically
  // nothing.
  EXPECT_NEAR(p->ALRM_lotemp(), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(p->ALRM_hidewpt(), 48.0);
  EXPECT_EQ(p->ALRM_hirelh(), 80.0);
}

TEST(VORNPrefsRecord, CopyKeepsTheReceiversBookmarkRunningAndLastAlarm) {
  auto source = VORNPrefs::initWithHardDefaults();
  source->setVORNName("Cellar");
  source->setFileFieldSEP(",");
  source->setDisplayC(false);
  // Set apart from displayC so the test can tell which of the two the copy takes over. The copy's
  // wasDisplayC is expected to be false, the source's displayC, and not the true stored here.
  source->setWasDisplayC(true);
  source->setReadInterval(60.0);
  source->setALRM_hitemp(100.0);
  source->setALRM_Email("a@b.c");
  source->setFile_pathBookmark("source bookmark");
  source->setRunning(true);
  source->setALRM_last(QDateTime::currentDateTime());

  auto copy = VORNPrefs::init();
  const QDateTime last = QDateTime::fromSecsSinceEpoch(1766000000);
  copy->setFile_pathBookmark("own bookmark");
  copy->setALRM_last(last);
  copy->cpyPreferences(*source);

  EXPECT_EQ(copy->file_pathBookmark(), "own bookmark");
  EXPECT_FALSE(copy->running());
  EXPECT_EQ(copy->ALRM_last(), last);
  EXPECT_FALSE(copy->wasDisplayC());
  // The fields that cpyPreferences does not carry over were checked one by one above. Giving the
  // source the copy's values for them now lets the full comparison cover everything that must have
  // been copied.
  source->setFile_pathBookmark("own bookmark");
  source->setRunning(false);
  source->setALRM_last(last);
  source->setWasDisplayC(false);
  expectSameProperties(*copy, *source);
}

TEST(VORNPrefsRecord, DescriptionListsTheStoredFields) {
  auto p = VORNPrefs::initWithHardDefaults();
  // The text ends with a line break, so the empty part after it is skipped. The count of 34 also
  // depends on the separators being shown as "TAB" and "0A": a raw line feed in the output would
  // split into extra lines.
  const QStringList lines = p->description().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 34);
  // Labels padded to one width: every value starts in the same column.
  const qsizetype column = lines[0].indexOf("VORNName");
  QMap<QString, QString> values;
  for (const QString& line : lines) {
    // An empty value (file_path) ends the line at the column.
    EXPECT_TRUE(line.size() == column || line[column] != ' ') << line.toStdString();
    // The character before the column must be a space, which proves that even the longest label is
    // still separated from its value.
    EXPECT_EQ(line[column - 1], ' ') << line.toStdString();
    values.insert(line.left(column).trimmed(), line.mid(column));
  }
  EXPECT_EQ(values.value("name:"), "VORNName");
  EXPECT_EQ(values.value("fileFieldSEP:"), "TAB");
  EXPECT_EQ(values.value("fileRecordSEP hex:"), "0A");
  EXPECT_EQ(values.value("durationSeconds:"), "15.000000");
  EXPECT_EQ(values.value("alarm active:"), "False");
  EXPECT_EQ(values.value("writeRH:"), "True");
  EXPECT_TRUE(lines.last().startsWith("last alarm:"));
  EXPECT_EQ(values.value("last alarm:"), "alarm never sent");
  p->setALRM_last(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  EXPECT_TRUE(p->description().endsWith("03/04/2026 05:06:07\n"));
}

TEST_F(PrefsFile, FirstSaveDecodesToTheFactoryValues) {
  const auto factory = VORNPrefs::initWithHardDefaults();
  // The preferences folder does not exist yet.
  ASSERT_TRUE(factory->savePreferences(path()));
  // Preset to the opposite of the expected result, here and in the tests below, so the check fails
  // if initFromFile leaves the flag untouched.
  bool loaded = false;
  const auto p = VORNPrefs::initFromFile(path(), &loaded);
  EXPECT_TRUE(loaded);
  expectSameProperties(*p, *factory);
  EXPECT_TRUE(p->wasDisplayC());
  EXPECT_FALSE(p->running());
  EXPECT_FALSE(p->ALRM_last().isValid());
  EXPECT_TRUE(p->file_pathBookmark().isNull());
}

TEST_F(PrefsFile, EveryStoredValueComesBack) {
  auto saved = VORNPrefs::initWithHardDefaults();
  saved->setVORNName("Lab \"3\" \u00e9");
  saved->setFileRecordSEP("\r\n");
  saved->setFile_path("/data/run.xls");
  // The explicit length is needed because the data begins with a zero byte; taken as a C string it
  // would be empty. The pair also checks that bytes which are not valid text survive.
  saved->setFile_pathBookmark(QByteArray("\x00\xff", 2));
  saved->setWriteDPF(false);
  saved->setDisplayC(false);
  saved->setReadInterval(3600.0);
  saved->setALRM_1hour(false);
  saved->setALRM_lorelh(12.25);
  saved->setRunning(true);
  saved->setALRM_last(QDateTime::currentDateTime());
  ASSERT_TRUE(saved->savePreferences(path()));
  const auto p = VORNPrefs::initFromFile(path());
  // The running state and the last alarm are not part of the file, so a loaded record has them at
  // false and invalid. wasDisplayC is set from the loaded displayC. The saved record is brought to
  // the same state before the two are compared.
  saved->setRunning(false);
  saved->setALRM_last(QDateTime());
  saved->setWasDisplayC(false);
  expectSameProperties(*p, *saved);
}

TEST_F(PrefsFile, MissingKeysTakeTheirMissingValues) {
  auto p = load(archiveOf(factoryWithout({"durationSeconds", "ALRM_1hour"})));
  EXPECT_EQ(p->readInterval(), 5.0);
  EXPECT_FALSE(p->ALRM_1hour());
  expectSameProperties(*p, *missingValues());

  // A record with no keys at all still counts as readable and takes the same fallbacks as one
  // lacking just the two special keys.
  p = load(archiveOf({}));
  expectSameProperties(*p, *missingValues());
}

// A text made of nothing but spaces is treated as missing and gets its factory value. Three limits
// apply: tab, line feed and carriage return are whitespace too but valid as separators, so they
// are kept; surrounding spaces of a real text, as in " x ", are not trimmed; and file_path is
// taken as stored, even when blank.
TEST_F(PrefsFile, BlankTextsAndSeparators) {
  const struct {
    const char* key;
    QString stored;
    QString loaded;
  } cases[] = {
      {"fileFieldSEP", " ", "\t"},       {"fileRecordSEP", "   ", "\n"},
      {"VORNName", "", "VORNName"},      {"ALRM_Name", " ", "Someone"},
      {"ALRM_Email", "", kFactoryEmail}, {"fileNumberFMT", "  ", "%1.4f"},
      {"fileFieldSEP", "\t", "\t"},      {"fileFieldSEP", ",", ","},
      {"fileRecordSEP", "\n", "\n"},     {"fileRecordSEP", "\r", "\r"},
      {"VORNName", " x ", " x "},        {"file_path", "", ""},
      {"file_path", " ", " "},
  };
  for (const auto& c : cases) {
    const auto p = load(archiveOf(factoryWith(c.key, c.stored)));
    EXPECT_EQ(p->property(c.key).toString(), c.loaded) << c.key << " '" << c.stored.toStdString();
  }
}

// Stored limits are already in the unit that displayC names. Loading must not convert them, or
// 118.4 would grow with each start. For the same reason wasDisplayC comes back equal to displayC,
// leaving no unit change pending.
TEST_F(PrefsFile, FahrenheitLimitsLoadUnchanged) {
  auto values = factoryWith("displayC", false);
  for (auto& [key, value] : values) {
    if (key == "ALRM_hitemp") value = 118.4;
    if (key == "ALRM_lotemp") value = 32.0;
  }
  const auto p = load(archiveOf(values));
  EXPECT_FALSE(p->displayC());
  EXPECT_FALSE(p->wasDisplayC());
  EXPECT_EQ(p->ALRM_hitemp(), 118.4);
  EXPECT_EQ(p->ALRM_lotemp(), 32.0);
}

// Unusable intervals fall back to 5.0, the value for a missing key, and not to the factory's 15.0.
// Infinity belongs to this group and is not cut down to the longest interval, and the text "15" is
// not parsed as a number. Fractions of a second such as 0.5 are valid.
TEST_F(PrefsFile, AnIntervalThatWouldSpinTheTimerLoadsAsFiveSeconds) {
  const QVariant cases[] = {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity(),
                            QString("15")};
  for (const QVariant& stored : cases) {
    const auto p = load(archiveOf(factoryWith("durationSeconds", stored)));
    EXPECT_EQ(p->readInterval(), 5.0) << stored.toString().toStdString();
  }
  EXPECT_EQ(load(archiveOf(factoryWith("durationSeconds", 0.5)))->readInterval(), 0.5);
}

// Finite values above the limit are clamped to it instead of falling back to 5.0. The limit itself
// and values just below it pass unchanged, so the comparison has to be exact at the edge.
TEST_F(PrefsFile, AnIntervalLongerThanTheTimerHoldsLoadsAsTheLongest) {
  const double longest = VORNPrefs::kLongestReadInterval;
  const struct {
    double stored;
    double loaded;
  } cases[] = {
      {1e300, longest},
      {longest + 1.0, longest},
      {std::numeric_limits<double>::max(), longest},
      {longest, longest},
      {longest - 0.5, longest - 0.5},
  };
  for (const auto& c : cases) {
    const auto p = load(archiveOf(factoryWith("durationSeconds", c.stored)));
    EXPECT_EQ(p->readInterval(), c.loaded) << c.stored;
  }
}

// Each value of the wrong kind is replaced by its own factory value without a conversion attempt:
// "50" does not become 50.0, and "yes" is not read as a boolean. The valid 30.0 for ALRM_lorelh
// still loads, which shows that one bad key does not discard the record.
TEST_F(PrefsFile, ValuesOfAnotherKindConcernTheirKeyAlone) {
  auto values = factoryWith("writeRH", QString("yes"));
  for (auto& [key, value] : values) {
    if (key == "VORNName") value = 12.0;
    if (key == "file_pathBookmark") value = QString("not data");
    if (key == "ALRM_hitemp") value = QString("50");
    if (key == "ALRM_lorelh") value = 30.0;
  }
  const auto p = load(archiveOf(values));
  EXPECT_EQ(p->VORNName(), "VORNName");
  EXPECT_TRUE(p->writeRH());
  EXPECT_TRUE(p->file_pathBookmark().isNull());
  EXPECT_EQ(p->ALRM_hitemp(), 48.0);
  EXPECT_EQ(p->ALRM_lorelh(), 30.0);
}

TEST_F(PrefsFile, AnotherWritersArchiveLoads) {
  QFile fixture(VORN_TEST_DATA "/prefs/other_writer.plist");
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  bool loaded = false;
  const auto p = load(fixture.readAll(), &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(p->VORNName(), "Greenhouse \u00e9 2");
  EXPECT_EQ(p->displayDateFMT(), "yyyy-MM-dd HH:mm");
  EXPECT_EQ(p->fileDateFMT(), "dd.MM.yyyy HH:mm:ss");
  EXPECT_EQ(p->fileNumberFMT(), "%.2f");
  EXPECT_EQ(p->fileFieldSEP(), ",");
  EXPECT_EQ(p->fileRecordSEP(), "\r\n");
  EXPECT_EQ(p->file_path(), "/tmp/greenhouse.xls");
  // The literal is split because a hex escape takes in as many hex digits as follow, and the "b"
  // of "bookmark" is one: unsplit, "\x01b" would be read as a single character. The length is 2 +
  // 8 + 1 = 11 bytes, given explicitly because of the leading zero byte.
  EXPECT_EQ(p->file_pathBookmark(), QByteArray("\x00\x01"
                                               "bookmark\xff",
                                               11));
  EXPECT_FALSE(p->writeTempC());
  EXPECT_TRUE(p->writeTempF());
  EXPECT_FALSE(p->writeDPC());
  EXPECT_TRUE(p->writeDPF());
  EXPECT_FALSE(p->writeRH());
  EXPECT_FALSE(p->displayC());
  EXPECT_FALSE(p->wasDisplayC());
  EXPECT_FALSE(p->startOnConnect());
  EXPECT_FALSE(p->resumeRecording());
  EXPECT_FALSE(p->miniWindowFloats());
  EXPECT_EQ(p->readInterval(), 90.5);
  EXPECT_EQ(p->ALRM_Name(), "Ann O'Neil");
  EXPECT_EQ(p->ALRM_Email(), "ann@example.org");
  EXPECT_TRUE(p->ALRM_active());
  EXPECT_FALSE(p->ALRM_1hour());
  EXPECT_TRUE(p->ALRM_temp());
  EXPECT_TRUE(p->ALRM_dewpt());
  EXPECT_TRUE(p->ALRM_relh());
  EXPECT_TRUE(p->ALRM_disconnect());
  EXPECT_EQ(p->ALRM_hitemp(), 100.4);
  EXPECT_EQ(p->ALRM_lotemp(), 41.0);
  EXPECT_EQ(p->ALRM_hidewpt(), 77.0);
  EXPECT_EQ(p->ALRM_lodewpt(), 35.6);
  EXPECT_EQ(p->ALRM_hirelh(), 65.0);
  EXPECT_EQ(p->ALRM_lorelh(), 30.0);
}

TEST_F(PrefsFile, UnloadableFilesGiveTheFactoryValuesAndAreKept) {
  const auto factory = VORNPrefs::initWithHardDefaults();
  const QString hostile[] = {"archive/not_a_plist.plist", "archive/not_keyed.plist",
                             "archive/truncated.plist", "archive/cyclic_uid.plist",
                             "archive/dangling_uid.plist", "prefs/wrong_class.plist",
                             // texts holding U+0000: a key (libplist aborts), a name and a
                             // separator (they would come back cut short)
                             "archive/key_utf16_nul.plist", "prefs/prefs_name_with_nul.plist"};
  for (const QString& name : hostile) {
    SCOPED_TRACE(name.toStdString());
    QFile fixture(VORN_TEST_DATA "/" + name);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    bool loaded = true;
    const auto p = load(original, &loaded);
    EXPECT_FALSE(loaded);
    expectSameProperties(*p, *factory);

    // Keeping moves the file: the original path is free afterwards and the bytes are unchanged
    // under the new name. A later save to the same path therefore cannot destroy what the user
    // had.
    const QString kept = VORNPrefs::keepUnreadableFile(path());
    EXPECT_EQ(QFileInfo(kept).fileName(), "MacVORN_preferences.plist.unreadable");
    EXPECT_FALSE(QFile::exists(path()));
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), original);
    // Needed for the next round: with a kept file still in place, the following one would get a
    // numbered name and fail the name check.
    QFile::remove(kept);
  }
}

// The first kept file has the plain ".unreadable" suffix and the next gets ".2" added. The
// contents do not matter here; load() merely serves to put a file in place. When nothing is at the
// path, the result is an empty string.
TEST_F(PrefsFile, KeepingNeverReplacesAnEarlierKeptFile) {
  load("first");
  const QString first = VORNPrefs::keepUnreadableFile(path());
  load("second");
  const QString second = VORNPrefs::keepUnreadableFile(path());
  EXPECT_EQ(QFileInfo(second).fileName(), "MacVORN_preferences.plist.unreadable.2");
  QFile a(first);
  QFile b(second);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), "first");
  EXPECT_EQ(b.readAll(), "second");
  EXPECT_EQ(VORNPrefs::keepUnreadableFile(path()), "");
}

TEST_F(PrefsFile, MissingFileGivesTheFactoryValues) {
  bool loaded = true;
  const auto p = VORNPrefs::initFromFile(path(), &loaded);
  EXPECT_FALSE(loaded);
  expectSameProperties(*p, *VORNPrefs::initWithHardDefaults());
}

TEST_F(PrefsFile, AFailedSaveKeepsTheOldFileAndTheRecord) {
  auto p = VORNPrefs::initWithHardDefaults();
  ASSERT_TRUE(p->savePreferences(path()));
  p->setVORNName("changed");
  const QString blocked = dir.filePath("blocked");
  // Creates an ordinary file whose name is then used as a folder, so the save cannot create its
  // target there. This fails regardless of the user's permissions, even for root.
  QFile(blocked).open(QIODevice::WriteOnly);
  EXPECT_FALSE(p->savePreferences(blocked + "/prefs.plist"));
  EXPECT_EQ(p->VORNName(), "changed");
  EXPECT_EQ(VORNPrefs::initFromFile(path())->VORNName(), "VORNName");
}

// The limit of half the current file size makes the write fail partway. The old file must still
// have its full size and load with the old name, which rules out a save that truncates the target
// before writing to it.
TEST_F(PrefsFile, ASaveThatDoesNotFitKeepsTheOldFile) {
  auto p = VORNPrefs::initWithHardDefaults();
  ASSERT_TRUE(p->savePreferences(path()));
  const qint64 size = QFileInfo(path()).size();
  p->setVORNName("changed");
  {
    const FileSizeLimit limit(rlim_t(size / 2));
    EXPECT_FALSE(p->savePreferences(path()));
  }
  EXPECT_EQ(QFileInfo(path()).size(), size);
  EXPECT_EQ(VORNPrefs::initFromFile(path())->VORNName(), "VORNName");
}

TEST_F(PrefsFile, ATextThatCannotBeStoredAsItIsKeepsTheOldFile) {
  auto p = VORNPrefs::initWithHardDefaults();
  ASSERT_TRUE(p->savePreferences(path()));
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  // Written, it would come back as "" and then as the factory name.
  p->setVORNName(QChar(0) + QStringLiteral("C\u00e9llar"));
  EXPECT_FALSE(p->savePreferences(path()));
  // Opened anew after the save attempt: a handle held across it could go on showing the old
  // content if the file had been replaced by a rename.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

TEST_F(PrefsFile, OnlyARegularFileOfSaneSizeIsRead) {
  QDir().mkpath(dir.filePath("Preferences"));
  // mkfifo is a system call wrapper that takes the path in the file system's own encoding. The
  // array must outlive the lambda below, which captures it by reference.
  const QByteArray name = QFile::encodeName(path());
  auto oversized = [&] {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over 16 MB, so a check that merely rejects much larger files would not pass. A
    // failing ASSERT inside these lambdas ends the lambda alone, not the test.
    ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
  };
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      // Either would hold start-up for ever: reading without end, or waiting for a writer.
      {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path())); }},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }},
      {"folder", [&] { ASSERT_TRUE(QDir().mkdir(path())); }},
      {"more than 16 MB", oversized},
  };
  const auto factory = VORNPrefs::initWithHardDefaults();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    bool loaded = true;
    const auto p = VORNPrefs::initFromFile(path(), &loaded);
    EXPECT_FALSE(loaded);
    expectSameProperties(*p, *factory);
    // Set aside like every other file that cannot be loaded.
    const QString kept = VORNPrefs::keepUnreadableFile(path());
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
    // QFile::remove takes away the link, the FIFO or the plain file but not a folder, which
    // removeRecursively handles. For the link, the link itself goes and not the device it points
    // to.
    QFile::remove(kept);
    QDir(kept).removeRecursively();
  }
}

// What Python's plistlib sees in the preferences file at path: the record's class and, for each
// key in file order, its kind and value, with references followed and data in hexadecimal.
std::optional<QJsonObject> plistlibView(const QString& path) {
  const QString python = QStandardPaths::findExecutable("python3");
  // Returning no value is different from an empty object: callers skip the test when Python is
  // absent, while a failed run is reported here and again by the comparison.
  if (python.isEmpty()) return std::nullopt;
  // The script follows the reference in $top to the record and resolves each referenced value in
  // $objects, so "$null" becomes kind "none". The separate $order list is needed because
  // QJsonObject sorts its keys and would lose the file order. A whole number stored in place of a
  // real shows up under its Python type name and fails the kind check.
  const char* script = R"(
import json, plistlib, sys
a = plistlib.load(open(sys.argv[1], 'rb'))
assert a['$archiver'] == 'NSKeyedArchiver' and a['$version'] == 100000
objs = a['$objects']
assert objs[0] == '$null'
rec = objs[a['$top']['VORNPrefs'].data]
cls = objs[rec['$class'].data]
out = {'$classname': cls['$classname'], '$classes': cls['$classes'], '$order': []}
for k, v in rec.items():
    if k == '$class': continue
    out['$order'].append(k)
    if isinstance(v, plistlib.UID):
        v = objs[v.data]
        if v == '$null': out[k] = ['none', None]; continue
    if isinstance(v, bool): out[k] = ['bool', v]
    elif isinstance(v, float): out[k] = ['real', v]
    elif isinstance(v, str): out[k] = ['text', v]
    elif isinstance(v, bytes): out[k] = ['data', v.hex()]
    else: out[k] = [type(v).__name__, str(v)]
print(json.dumps(out))
)";
  QProcess py;
  py.start(python, {"-c", script, path});
  EXPECT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

// Checks each expected key's kind and value in what plistlib saw; a QByteArray is the bookmark's
// expected data, an invalid value a stored none.
void expectSeen(const QJsonObject& seen, const QList<std::pair<QString, QVariant>>& expected) {
  EXPECT_EQ(seen.value("$classname").toString(), "VORNPrefs");
  EXPECT_EQ(seen.value("$classes").toArray(), (QJsonArray{"VORNPrefs", "NSObject"}));
  // The three extra entries are $classname, $classes and $order. A key that the writer adds
  // without a matching expectation changes the size and is caught here.
  EXPECT_EQ(seen.size(), expected.size() + 3);
  QJsonArray order;
  for (const auto& [key, value] : expected) order.append(key);
  EXPECT_EQ(seen.value("$order").toArray(), order);
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key.toStdString());
    const QJsonArray kindAndValue = seen.value(key).toArray();
    // Guards the index accesses below; a key missing from the file gives an empty array. A failure
    // returns from this helper, so later keys are not checked.
    ASSERT_EQ(kindAndValue.size(), 2);
    const QString kind = kindAndValue[0].toString();
    switch (value.typeId()) {
      case QMetaType::Bool:
        EXPECT_EQ(kind, "bool");
        EXPECT_EQ(kindAndValue[1].toBool(), value.toBool());
        break;
      case QMetaType::Double:
        EXPECT_EQ(kind, "real");
        // Exact comparison works even for 0.1 or 1.0 / 3.0, because Python prints the shortest
        // decimal that reads back as the same double.
        EXPECT_EQ(kindAndValue[1].toDouble(), value.toDouble());
        break;
      case QMetaType::QString:
        EXPECT_EQ(kind, "text");
        EXPECT_EQ(kindAndValue[1].toString(), value.toString());
        break;
      case QMetaType::QByteArray:
        EXPECT_EQ(kind, "data");
        EXPECT_EQ(kindAndValue[1].toString(), value.toByteArray().toHex());
        break;
      default:
        EXPECT_EQ(kind, "none");
    }
  }
}

TEST_F(PrefsFile, AnotherPlistReaderSeesEveryKeyItsKindAndValue) {
  auto p = VORNPrefs::initWithHardDefaults();
  // Gives the bookmark real data so that the "data" kind is covered; the test after this one
  // covers the stored none.
  p->setFile_pathBookmark(QByteArray("\x01\x02", 2));
  ASSERT_TRUE(p->savePreferences(path()));
  const auto seen = plistlibView(path());
  if (!seen) GTEST_SKIP() << "python3 is not installed";
  expectSeen(*seen, factoryWith("file_pathBookmark", QByteArray("\x01\x02", 2)));
}

TEST_F(PrefsFile, AnotherPlistReaderSeesValuesOtherThanTheFactoryOnes) {
  const QList<std::pair<QString, QVariant>> stored = {
      {"VORNName", "Caf\u00e9 \u6e29\u5ea6 \U0001F321"},
      {"displayDateFMT", "yyyy-MM-dd'T'HH:mm"},
      {"fileDateFMT", "dd.MM.yy"},
      {"fileNumberFMT", "%+08.3e"},
      {"fileFieldSEP", ","},
      {"fileRecordSEP", "\r\n"},
      {"file_path", "/home/u/Messungen/k\u00fcche.xls"},
      {"file_pathBookmark", QVariant()},
      {"writeTempC", false},
      {"writeTempF", true},
      {"writeDPC", false},
      {"writeDPF", true},
      {"writeRH", false},
      {"displayC", false},
      {"startOnConnect", false},
      {"resumeRecording", false},
      {"miniWindowFloats", false},
      {"durationSeconds", 0.1},
      {"ALRM_Name", "O'Brien \"Ops\" \\ Team"},
      {"ALRM_Email", "ops@example.org"},
      {"ALRM_active", true},
      {"ALRM_1hour", false},
      {"ALRM_temp", true},
      {"ALRM_dewpt", true},
      {"ALRM_relh", true},
      {"ALRM_disconnect", true},
      {"ALRM_hitemp", 98.6},
      {"ALRM_lotemp", -40.0},
      {"ALRM_hidewpt", 1e300},
      {"ALRM_lodewpt", -0.1},
      {"ALRM_hirelh", 99.999},
      {"ALRM_lorelh", 1.0 / 3.0},
  };
  auto p = VORNPrefs::initWithHardDefaults();
  for (const auto& [key, value] : stored) {
    const QString property = key == "durationSeconds" ? "readInterval" : key;
    if (key != "file_pathBookmark") {
      // setProperty returns false for a name the class does not declare, so a misspelt or renamed
      // key stops the test here instead of silently creating a dynamic property.
      ASSERT_TRUE(p->setProperty(property.toLatin1(), value));
    }
  }
  ASSERT_TRUE(p->savePreferences(path()));
  const auto seen = plistlibView(path());
  if (!seen) GTEST_SKIP() << "python3 is not installed";
  expectSeen(*seen, stored);
}

namespace {

// Every stored setting away from its factory value, and a last alarm.
std::unique_ptr<VORNPrefs> everySettingChanged() {
  // The results are compared byte for byte with changed.bplist and changed_description.txt, so
  // changing a value here requires new versions of both files. The last alarm affects the
  // description but is not in the archive.
  auto p = VORNPrefs::initWithHardDefaults();
  p->setVORNName("Cellar");
  p->setDisplayDateFMT("yyyy-MM-dd HH:mm");
  p->setFileDateFMT("dd.MM.yyyy");
  p->setFileNumberFMT("%1.2f");
  p->setFileFieldSEP(",");
  p->setFileRecordSEP("\r\n");
  p->setFile_path("/tmp/recording.txt");
  p->setFile_pathBookmark(QByteArray("bookmark\x00\x01", 10));
  p->setWriteTempC(false);
  p->setWriteTempF(false);
  p->setWriteDPC(false);
  p->setWriteDPF(false);
  p->setWriteRH(false);
  p->setDisplayC(false);
  p->setStartOnConnect(false);
  p->setResumeRecording(false);
  p->setMiniWindowFloats(false);
  p->setReadInterval(90.5);
  p->setALRM_Name("Ann");
  p->setALRM_Email("ann@example.org");
  p->setALRM_active(true);
  p->setALRM_1hour(false);
  p->setALRM_temp(true);
  p->setALRM_dewpt(true);
  p->setALRM_relh(true);
  p->setALRM_disconnect(true);
  p->setALRM_hitemp(100.5);
  p->setALRM_lotemp(33.25);
  p->setALRM_hidewpt(90.0);
  p->setALRM_lodewpt(35.0);
  p->setALRM_hirelh(70.0);
  p->setALRM_lorelh(30.0);
  p->setALRM_last(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  return p;
}

QByteArray fixture(const QString& name) {
  QFile file(QStringLiteral(VORN_TEST_DATA "/prefs/") + name);
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one. If the file cannot be opened, the failure is recorded and the comparison runs
  // against empty data.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

}  // namespace

// Byte for byte what the writer wrote before the settings were described in one table: other
// plist readers and the stored files rely on the archive's order and form.
TEST(VORNPrefsRecord, ArchiveAndDescriptionAsTheyWere) {
  const auto factory = VORNPrefs::initWithHardDefaults();
  const auto changed = everySettingChanged();
  EXPECT_EQ(factory->archivedData(), fixture("factory.bplist"));
  EXPECT_EQ(changed->archivedData(), fixture("changed.bplist"));
  EXPECT_EQ(changed->description().toUtf8(), fixture("changed_description.txt"));
  // And what the reader makes of them.
  const auto archive = KeyedUnarchiver::fromData(fixture("changed.bplist"));
  ASSERT_TRUE(archive);
  const auto coder = archive->decoderForObject("VORNPrefs", "VORNPrefs");
  ASSERT_TRUE(coder);
  const auto loaded = VORNPrefs::initWithCoder(*coder);
  // Neither the last alarm nor wasDisplayC is stored, so the expected record takes the values a
  // load produces: no alarm, and the same unit as displayC, which is false here.
  changed->setALRM_last(QDateTime());
  changed->setWasDisplayC(false);
  expectSameProperties(*loaded, *changed);
}
