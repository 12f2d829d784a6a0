#include "app/VORNPrefs.h"

#include "ext/Archive.h"
#include "ext/Dates.h"
#include "ext/Files.h"
#include "ext/Text.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"
#include "recording/RecordingFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace {

const QString kRootKey = QStringLiteral("VORNPrefs");
const QStringList kClasses = {QStringLiteral("VORNPrefs"), QStringLiteral("NSObject")};
// Far more than any preferences file holds.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

}  // namespace

struct VORNPrefs::Setting {
  // How a setting is stored, read back and described.
  enum class Kind {
    Text,       // a text that may not be blank: a blank stored one reads as the missing value
    Separator,  // such a text, described twice: as its code word and as hexadecimal codes
    Path,       // a text that may be empty
    Data,       // bytes, none when there are none; neither copied nor described
    Flag,
    Number,
  };
  using Field = std::variant<QString VORNPrefs::*, QByteArray VORNPrefs::*, bool VORNPrefs::*,
                             double VORNPrefs::*>;

  const char* key;       // the archive key
  const char* property;  // the property, as valueChanged names it
  const char* label;     // the description's label
  Kind kind;
  Field field;
  QVariant factory;
  // What reading an archive without the key gives.
  QVariant missing;
};

QString VORNPrefs::factoryDatePattern() { return RecordingFormat::kFactoryDatePattern; }

const std::vector<VORNPrefs::Setting>& VORNPrefs::settings() {
  using K = Setting::Kind;
  using P = VORNPrefs;
  const QString pattern = factoryDatePattern();
  // Other plist readers and the stored files rely on this order: it is the archive's.
  static const std::vector<Setting> table = {
      {"VORNName", "VORNName", "name:", K::Text, &P::m_VORNName, "VORNName", "VORNName"},
      {"displayDateFMT", "displayDateFMT", "displayDateFMT:", K::Text, &P::m_displayDateFMT,
       pattern, pattern},
      {"fileDateFMT", "fileDateFMT", "fileDateFMT:", K::Text, &P::m_fileDateFMT, pattern, pattern},
      {"fileNumberFMT", "fileNumberFMT", "fileNumberFMT:", K::Text, &P::m_fileNumberFMT, "%1.4f",
       "%1.4f"},
      {"fileFieldSEP", "fileFieldSEP", "fileFieldSEP", K::Separator, &P::m_fileFieldSEP, "\t",
       "\t"},
      {"fileRecordSEP", "fileRecordSEP", "fileRecordSEP", K::Separator, &P::m_fileRecordSEP, "\n",
       "\n"},
      {"file_path", "file_path", "file_path:", K::Path, &P::m_file_path, QString(), QString()},
      {"file_pathBookmark", "file_pathBookmark", "", K::Data, &P::m_file_pathBookmark, QByteArray(),
       QByteArray()},
      {"writeTempC", "writeTempC", "writeTempC:", K::Flag, &P::m_writeTempC, true, true},
      {"writeTempF", "writeTempF", "writeTempF:", K::Flag, &P::m_writeTempF, true, true},
      {"writeDPC", "writeDPC", "writeDPC:", K::Flag, &P::m_writeDPC, true, true},
      {"writeDPF", "writeDPF", "writeDPF:", K::Flag, &P::m_writeDPF, true, true},
      {"writeRH", "writeRH", "writeRH:", K::Flag, &P::m_writeRH, true, true},
      {"displayC", "displayC", "displayC:", K::Flag, &P::m_displayC, true, true},
      {"startOnConnect", "startOnConnect", "startOnConnect:", K::Flag, &P::m_startOnConnect, true,
       true},
      {"resumeRecording", "resumeRecording", "resumeRecording:", K::Flag, &P::m_resumeRecording,
       true, true},
      {"miniWindowFloats", "miniWindowFloats", "miniWindowFloats:", K::Flag, &P::m_miniWindowFloats,
       true, true},
      {"durationSeconds", "readInterval", "durationSeconds:", K::Number, &P::m_readInterval, 15.0,
       kShortestReadInterval},
      {"ALRM_Name", "ALRM_Name", "alarm name:", K::Text, &P::m_ALRM_Name, "Someone", "Someone"},
      {"ALRM_Email", "ALRM_Email", "alarm email:", K::Text, &P::m_ALRM_Email, placeholderEmail(),
       placeholderEmail()},
      {"ALRM_active", "ALRM_active", "alarm active:", K::Flag, &P::m_ALRM_active, false, false},
      {"ALRM_1hour", "ALRM_1hour", "alarm 1 hour:", K::Flag, &P::m_ALRM_1hour, true, false},
      {"ALRM_temp", "ALRM_temp", "alarm temp:", K::Flag, &P::m_ALRM_temp, false, false},
      {"ALRM_dewpt", "ALRM_dewpt", "alarm dewpt:", K::Flag, &P::m_ALRM_dewpt, false, false},
      {"ALRM_relh", "ALRM_relh", "alarm relh:", K::Flag, &P::m_ALRM_relh, false, false},
      {"ALRM_disconnect", "ALRM_disconnect", "alarm disconnect:", K::Flag, &P::m_ALRM_disconnect,
       false, false},
      {"ALRM_hitemp", "ALRM_hitemp", "alarm hi temp:", K::Number, &P::m_ALRM_hitemp, 48.0, 48.0},
      {"ALRM_lotemp", "ALRM_lotemp", "alarm lo temp:", K::Number, &P::m_ALRM_lotemp, 0.0, 0.0},
      {"ALRM_hidewpt", "ALRM_hidewpt", "alarm hi dewpt:", K::Number, &P::m_ALRM_hidewpt, 48.0,
       48.0},
      {"ALRM_lodewpt", "ALRM_lodewpt", "alarm lo dewpt:", K::Number, &P::m_ALRM_lodewpt, 0.0, 0.0},
      {"ALRM_hirelh", "ALRM_hirelh", "alarm hi relh:", K::Number, &P::m_ALRM_hirelh, 80.0, 80.0},
      {"ALRM_lorelh", "ALRM_lorelh", "alarm lo relh:", K::Number, &P::m_ALRM_lorelh, 20.0, 20.0},
  };
  return table;
}

VORNPrefs::VORNPrefs(QObject* parent) : QObject(parent) {
  for (const Setting& setting : settings()) {
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          this->*member = setting.factory.value<T>();
        },
        setting.field);
  }
}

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
  for (const Setting& setting : settings()) {
    if (setting.kind == Setting::Kind::Data) continue;
    std::visit([&](auto member) { assign(this->*member, other.*member, setting.property); },
               setting.field);
  }
  setWasDisplayC(other.displayC());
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
  using K = Setting::Kind;
  auto prefs = initWithHardDefaults();
  VORNPrefs& p = *prefs;
  bool found = false;
  for (const Setting& setting : settings()) {
    const QString key = QLatin1String(setting.key);
    switch (setting.kind) {
      case K::Text:
      case K::Separator:
      case K::Path:
        p.*std::get<QString VORNPrefs::*>(setting.field) = decodeStringWithKey(
            coder, key, setting.missing.toString(), setting.kind == K::Path, found);
        break;
      case K::Data: {
        // Only byte data is a bookmark; anything else under the key is treated as none.
        const QVariant data = decodeDataWithKey(coder, key, {}, found);
        p.*std::get<QByteArray VORNPrefs::*>(setting.field) =
            data.typeId() == QMetaType::QByteArray ? data.toByteArray() : QByteArray();
        break;
      }
      case K::Flag:
        p.*std::get<bool VORNPrefs::*>(setting.field) =
            decodeBooleanWithKey(coder, key, setting.missing.toBool(), found);
        break;
      case K::Number:
        p.*std::get<double VORNPrefs::*>(setting.field) =
            decodeDoubleWithKey(coder, key, setting.missing.toDouble(), found);
        break;
    }
  }

  // An interval of 0 or less (or not a number) would make the reading timer spin; a longer one
  // than the timer holds would overflow its wait.
  const double interval = p.m_readInterval;
  p.m_readInterval = std::isfinite(interval) && interval > 0.0
                         ? std::min(interval, kLongestReadInterval)
                         : kShortestReadInterval;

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
  using K = Setting::Kind;
  for (const Setting& setting : settings()) {
    const QString key = QLatin1String(setting.key);
    switch (setting.kind) {
      case K::Text:
      case K::Separator:
      case K::Path:
        coder.encodeString(this->*std::get<QString VORNPrefs::*>(setting.field), key);
        break;
      case K::Data:
        coder.encodeData(this->*std::get<QByteArray VORNPrefs::*>(setting.field), key);
        break;
      case K::Flag:
        coder.encodeBool(this->*std::get<bool VORNPrefs::*>(setting.field), key);
        break;
      case K::Number:
        coder.encodeDouble(this->*std::get<double VORNPrefs::*>(setting.field), key);
        break;
    }
  }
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
  using K = Setting::Kind;
  QList<std::pair<QString, QString>> lines;
  for (const Setting& setting : settings()) {
    const QString label = QLatin1String(setting.label);
    switch (setting.kind) {
      case K::Text:
      case K::Path:
        lines.append({label, this->*std::get<QString VORNPrefs::*>(setting.field)});
        break;
      case K::Separator: {
        const QString& separator = this->*std::get<QString VORNPrefs::*>(setting.field);
        lines.append({label + u':', dataSeparator(separator)});
        lines.append({label + QStringLiteral(" hex:"), HexStringFromString(separator)});
        break;
      }
      case K::Data:
        break;
      case K::Flag:
        lines.append({label, this->*std::get<bool VORNPrefs::*>(setting.field)
                                 ? QStringLiteral("True")
                                 : QStringLiteral("False")});
        break;
      case K::Number:
        lines.append(
            {label, QString::asprintf("%f", this->*std::get<double VORNPrefs::*>(setting.field))});
        break;
    }
  }
  lines.append({QStringLiteral("last alarm:"),
                m_ALRM_last.isValid() ? dateAsStringWithFormat(m_ALRM_last, factoryDatePattern())
                                      : QStringLiteral("alarm never sent")});
  qsizetype width = 0;
  for (const auto& line : lines) width = std::max(width, line.first.size());
  QString text;
  for (const auto& [label, value] : lines) text += label.leftJustified(width + 1) + value + u'\n';
  return text;
}
