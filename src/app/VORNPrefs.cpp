#include "app/VORNPrefs.h"

#include "ext/Archive.h"
#include "ext/Dates.h"
#include "ext/Files.h"
#include "ext/Text.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

const QString kRootKey = QStringLiteral("VORNPrefs");
const QStringList kClasses = {QStringLiteral("VORNPrefs"), QStringLiteral("NSObject")};
constexpr double kMissingInterval = 5.0;
// Far more than any preferences file holds.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

}  // namespace

VORNPrefs::VORNPrefs(QObject* parent) : QObject(parent) {}

VORNPrefs::~VORNPrefs() = default;

std::unique_ptr<VORNPrefs> VORNPrefs::initWithHardDefaults() {
  return std::make_unique<VORNPrefs>();
}

std::unique_ptr<VORNPrefs> VORNPrefs::init() {
  auto prefs = std::make_unique<VORNPrefs>();
  prefs->m_VORNName.clear();
  prefs->m_displayDateFMT.clear();
  prefs->m_fileDateFMT.clear();
  prefs->m_fileNumberFMT.clear();
  prefs->m_fileFieldSEP.clear();
  prefs->m_fileRecordSEP.clear();
  return prefs;
}

void VORNPrefs::cpyPreferences(const VORNPrefs& other) {
  setVORNName(other.VORNName());
  setDisplayDateFMT(other.displayDateFMT());
  setFileDateFMT(other.fileDateFMT());
  setFileNumberFMT(other.fileNumberFMT());
  setFileFieldSEP(other.fileFieldSEP());
  setFileRecordSEP(other.fileRecordSEP());
  setFile_path(other.file_path());

  setWriteTempC(other.writeTempC());
  setWriteTempF(other.writeTempF());
  setWriteDPC(other.writeDPC());
  setWriteDPF(other.writeDPF());
  setWriteRH(other.writeRH());
  setDisplayC(other.displayC());
  setStartOnConnect(other.startOnConnect());
  setResumeRecording(other.resumeRecording());
  setMiniWindowFloats(other.miniWindowFloats());
  setReadInterval(other.readInterval());

  setWasDisplayC(other.displayC());

  setALRM_Name(other.ALRM_Name());
  setALRM_Email(other.ALRM_Email());

  setALRM_active(other.ALRM_active());
  setALRM_1hour(other.ALRM_1hour());
  setALRM_temp(other.ALRM_temp());
  setALRM_dewpt(other.ALRM_dewpt());
  setALRM_relh(other.ALRM_relh());
  setALRM_disconnect(other.ALRM_disconnect());
  setALRM_hitemp(other.ALRM_hitemp());
  setALRM_lotemp(other.ALRM_lotemp());
  setALRM_hidewpt(other.ALRM_hidewpt());
  setALRM_lodewpt(other.ALRM_lodewpt());
  setALRM_hirelh(other.ALRM_hirelh());
  setALRM_lorelh(other.ALRM_lorelh());
}

void VORNPrefs::convertAlarmTemps() {
  const auto conv = displayC() ? convFtoC : convCtoF;
  setALRM_hitemp(conv(ALRM_hitemp()));
  setALRM_lotemp(conv(ALRM_lotemp()));
  setALRM_hidewpt(conv(ALRM_hidewpt()));
  setALRM_lodewpt(conv(ALRM_lodewpt()));
}

std::unique_ptr<VORNPrefs> VORNPrefs::initWithCoder(const KeyedUnarchiver& coder) {
  using namespace KTStrLib;
  auto prefs = initWithHardDefaults();
  VORNPrefs& p = *prefs;
  bool found = false;
  auto text = [&](const char* key, const QString& missing, bool allowEmpty = false) {
    return decodeStringWithKey(coder, QLatin1String(key), missing, allowEmpty, found);
  };
  auto flag = [&](const char* key, bool missing) {
    return decodeBooleanWithKey(coder, QLatin1String(key), missing, found);
  };
  auto number = [&](const char* key, double missing) {
    return decodeDoubleWithKey(coder, QLatin1String(key), missing, found);
  };

  p.m_VORNName = text("VORNName", QStringLiteral("VORNName"));
  p.m_displayDateFMT = text("displayDateFMT", QStringLiteral("MM/dd/yyyy HH:mm:ss"));
  p.m_fileDateFMT = text("fileDateFMT", QStringLiteral("MM/dd/yyyy HH:mm:ss"));
  p.m_fileNumberFMT = text("fileNumberFMT", QStringLiteral("%1.4f"));
  p.m_fileFieldSEP = text("fileFieldSEP", QStringLiteral("\t"));
  p.m_fileRecordSEP = text("fileRecordSEP", QStringLiteral("\n"));
  p.m_file_path = text("file_path", QString(), true);
  // Only byte data is a bookmark; anything else under the key is treated as none.
  const QVariant bookmark =
      decodeDataWithKey(coder, QStringLiteral("file_pathBookmark"), {}, found);
  p.m_file_pathBookmark =
      bookmark.typeId() == QMetaType::QByteArray ? bookmark.toByteArray() : QByteArray();

  p.m_writeTempC = flag("writeTempC", true);
  p.m_writeTempF = flag("writeTempF", true);
  p.m_writeDPC = flag("writeDPC", true);
  p.m_writeDPF = flag("writeDPF", true);
  p.m_writeRH = flag("writeRH", true);
  p.m_displayC = flag("displayC", true);
  p.m_startOnConnect = flag("startOnConnect", true);
  p.m_resumeRecording = flag("resumeRecording", true);
  p.m_miniWindowFloats = flag("miniWindowFloats", true);

  // An interval of 0 or less (or not a number) would make the reading timer spin; a longer one
  // than the timer holds would overflow its wait.
  const double interval = number("durationSeconds", kMissingInterval);
  p.m_readInterval = std::isfinite(interval) && interval > 0.0
                         ? std::min(interval, kLongestReadInterval)
                         : kMissingInterval;

  p.m_ALRM_Name = text("ALRM_Name", QStringLiteral("Someone"));
  p.m_ALRM_Email = text("ALRM_Email", placeholderEmail());

  p.m_ALRM_active = flag("ALRM_active", false);
  p.m_ALRM_1hour = flag("ALRM_1hour", false);
  p.m_ALRM_temp = flag("ALRM_temp", false);
  p.m_ALRM_dewpt = flag("ALRM_dewpt", false);
  p.m_ALRM_relh = flag("ALRM_relh", false);
  p.m_ALRM_disconnect = flag("ALRM_disconnect", false);

  p.m_ALRM_hitemp = number("ALRM_hitemp", 48.0);
  p.m_ALRM_lotemp = number("ALRM_lotemp", 0.0);
  p.m_ALRM_hidewpt = number("ALRM_hidewpt", 48.0);
  p.m_ALRM_lodewpt = number("ALRM_lodewpt", 0.0);
  p.m_ALRM_hirelh = number("ALRM_hirelh", 80.0);
  p.m_ALRM_lorelh = number("ALRM_lorelh", 20.0);

  p.m_wasDisplayC = p.m_displayC;
  p.m_running = false;
  p.m_ALRM_last = QDateTime();
  return prefs;
}

std::unique_ptr<VORNPrefs> VORNPrefs::initFromFile(const QString& path, bool* loaded) {
  if (loaded) *loaded = false;
  // Only a regular file of sane size is read: a link to a device or a FIFO would never end.
  const auto bytes = KTStrLib::contentsOfRegularFile(path, kMaxFileSize);
  if (!bytes) return initWithHardDefaults();
  const auto archive = KeyedUnarchiver::fromData(*bytes);
  const auto coder = archive ? archive->decoderForObject(kRootKey, kClasses.first()) : std::nullopt;
  if (!coder) return initWithHardDefaults();
  if (loaded) *loaded = true;
  return initWithCoder(*coder);
}

void VORNPrefs::encodeWithCoder(KeyedArchiver& coder) const {
  coder.encodeString(m_VORNName, QStringLiteral("VORNName"));
  coder.encodeString(m_displayDateFMT, QStringLiteral("displayDateFMT"));
  coder.encodeString(m_fileDateFMT, QStringLiteral("fileDateFMT"));
  coder.encodeString(m_fileNumberFMT, QStringLiteral("fileNumberFMT"));
  coder.encodeString(m_fileFieldSEP, QStringLiteral("fileFieldSEP"));
  coder.encodeString(m_fileRecordSEP, QStringLiteral("fileRecordSEP"));
  coder.encodeString(m_file_path, QStringLiteral("file_path"));
  coder.encodeData(m_file_pathBookmark, QStringLiteral("file_pathBookmark"));

  coder.encodeBool(m_writeTempC, QStringLiteral("writeTempC"));
  coder.encodeBool(m_writeTempF, QStringLiteral("writeTempF"));
  coder.encodeBool(m_writeDPC, QStringLiteral("writeDPC"));
  coder.encodeBool(m_writeDPF, QStringLiteral("writeDPF"));
  coder.encodeBool(m_writeRH, QStringLiteral("writeRH"));
  coder.encodeBool(m_displayC, QStringLiteral("displayC"));
  coder.encodeBool(m_startOnConnect, QStringLiteral("startOnConnect"));
  coder.encodeBool(m_resumeRecording, QStringLiteral("resumeRecording"));
  coder.encodeBool(m_miniWindowFloats, QStringLiteral("miniWindowFloats"));

  coder.encodeDouble(m_readInterval, QStringLiteral("durationSeconds"));

  coder.encodeString(m_ALRM_Name, QStringLiteral("ALRM_Name"));
  coder.encodeString(m_ALRM_Email, QStringLiteral("ALRM_Email"));

  coder.encodeBool(m_ALRM_active, QStringLiteral("ALRM_active"));
  coder.encodeBool(m_ALRM_1hour, QStringLiteral("ALRM_1hour"));
  coder.encodeBool(m_ALRM_temp, QStringLiteral("ALRM_temp"));
  coder.encodeBool(m_ALRM_dewpt, QStringLiteral("ALRM_dewpt"));
  coder.encodeBool(m_ALRM_relh, QStringLiteral("ALRM_relh"));
  coder.encodeBool(m_ALRM_disconnect, QStringLiteral("ALRM_disconnect"));

  coder.encodeDouble(m_ALRM_hitemp, QStringLiteral("ALRM_hitemp"));
  coder.encodeDouble(m_ALRM_lotemp, QStringLiteral("ALRM_lotemp"));
  coder.encodeDouble(m_ALRM_hidewpt, QStringLiteral("ALRM_hidewpt"));
  coder.encodeDouble(m_ALRM_lodewpt, QStringLiteral("ALRM_lodewpt"));
  coder.encodeDouble(m_ALRM_hirelh, QStringLiteral("ALRM_hirelh"));
  coder.encodeDouble(m_ALRM_lorelh, QStringLiteral("ALRM_lorelh"));
}

QByteArray VORNPrefs::archivedData() const {
  KeyedArchiver archiver;
  archiver.encodeObject(kRootKey, kClasses,
                        [this](KeyedArchiver& coder) { encodeWithCoder(coder); });
  return archiver.finishEncoding();
}

bool VORNPrefs::savePreferences(const QString& path) const {
  // The preferences folder need not exist yet on this desktop; without it nothing would persist.
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Unbuffered, so a short write (a full disk) shows here: buffered, Qt 6.4 commits a cut-off
  // file as a success, which would replace the good preferences with an unreadable one.
  const QByteArray data = archivedData();
  // An archive that could not be made must not replace the good preferences.
  if (data.isEmpty()) return false;
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
         file.write(data) == data.size() && file.commit();
}

QString VORNPrefs::keepUnreadableFile(const QString& path) {
  if (!QFileInfo::exists(path)) return {};
  QString target = path + QStringLiteral(".unreadable");
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = path + QStringLiteral(".unreadable.%1").arg(n);
  return QFile::rename(path, target) ? target : QString();
}

QString VORNPrefs::description() const {
  using namespace KTStrLib;
  auto yesNo = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
  auto number = [](double d) { return QString::asprintf("%f", d); };
  const QList<std::pair<QString, QString>> lines = {
      {"name:", m_VORNName},
      {"displayDateFMT:", m_displayDateFMT},
      {"fileDateFMT:", m_fileDateFMT},
      {"fileNumberFMT:", m_fileNumberFMT},
      {"fileFieldSEP:", dataSeparator(m_fileFieldSEP)},
      {"fileFieldSEP hex:", HexStringFromString(m_fileFieldSEP)},
      {"fileRecordSEP:", dataSeparator(m_fileRecordSEP)},
      {"fileRecordSEP hex:", HexStringFromString(m_fileRecordSEP)},
      {"file_path:", m_file_path},
      {"writeTempC:", yesNo(m_writeTempC)},
      {"writeTempF:", yesNo(m_writeTempF)},
      {"writeDPC:", yesNo(m_writeDPC)},
      {"writeDPF:", yesNo(m_writeDPF)},
      {"writeRH:", yesNo(m_writeRH)},
      {"displayC:", yesNo(m_displayC)},
      {"startOnConnect:", yesNo(m_startOnConnect)},
      {"resumeRecording:", yesNo(m_resumeRecording)},
      {"miniWindowFloats:", yesNo(m_miniWindowFloats)},
      {"durationSeconds:", number(m_readInterval)},
      {"alarm name:", m_ALRM_Name},
      {"alarm email:", m_ALRM_Email},
      {"alarm active:", yesNo(m_ALRM_active)},
      {"alarm 1 hour:", yesNo(m_ALRM_1hour)},
      {"alarm temp:", yesNo(m_ALRM_temp)},
      {"alarm dewpt:", yesNo(m_ALRM_dewpt)},
      {"alarm relh:", yesNo(m_ALRM_relh)},
      {"alarm disconnect:", yesNo(m_ALRM_disconnect)},
      {"alarm hi temp:", number(m_ALRM_hitemp)},
      {"alarm lo temp:", number(m_ALRM_lotemp)},
      {"alarm hi dewpt:", number(m_ALRM_hidewpt)},
      {"alarm lo dewpt:", number(m_ALRM_lodewpt)},
      {"alarm hi relh:", number(m_ALRM_hirelh)},
      {"alarm lo relh:", number(m_ALRM_lorelh)},
      {"last alarm:",
       m_ALRM_last.isValid()
           ? dateAsStringWithFormat(m_ALRM_last, QStringLiteral("MM/dd/yyyy HH:mm:ss"))
           : QStringLiteral("alarm never sent")},
  };
  qsizetype width = 0;
  for (const auto& line : lines) width = std::max(width, line.first.size());
  QString text;
  for (const auto& [label, value] : lines) text += label.leftJustified(width + 1) + value + u'\n';
  return text;
}
