#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class KeyedArchiver;
class KeyedUnarchiver;
class VORNData;
class VORNDevice;

// Every setting of the sensor application, the date of the last alarm and two working flags of the
// preferences sheet. Stored as a keyed archive under the root key "VORNPrefs". Every setter emits
// valueChanged after storing, also when the value did not change.
class VORNPrefs : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString VORNName READ VORNName WRITE setVORNName)
  Q_PROPERTY(QString displayDateFMT READ displayDateFMT WRITE setDisplayDateFMT)
  Q_PROPERTY(QString fileDateFMT READ fileDateFMT WRITE setFileDateFMT)
  Q_PROPERTY(QString fileNumberFMT READ fileNumberFMT WRITE setFileNumberFMT)
  Q_PROPERTY(QString fileFieldSEP READ fileFieldSEP WRITE setFileFieldSEP)
  Q_PROPERTY(QString fileRecordSEP READ fileRecordSEP WRITE setFileRecordSEP)
  Q_PROPERTY(QString file_path READ file_path WRITE setFile_path)
  Q_PROPERTY(QByteArray file_pathBookmark READ file_pathBookmark WRITE setFile_pathBookmark)
  Q_PROPERTY(bool writeTempC READ writeTempC WRITE setWriteTempC)
  Q_PROPERTY(bool writeTempF READ writeTempF WRITE setWriteTempF)
  Q_PROPERTY(bool writeDPC READ writeDPC WRITE setWriteDPC)
  Q_PROPERTY(bool writeDPF READ writeDPF WRITE setWriteDPF)
  Q_PROPERTY(bool writeRH READ writeRH WRITE setWriteRH)
  Q_PROPERTY(bool displayC READ displayC WRITE setDisplayC)
  Q_PROPERTY(bool startOnConnect READ startOnConnect WRITE setStartOnConnect)
  Q_PROPERTY(bool resumeRecording READ resumeRecording WRITE setResumeRecording)
  Q_PROPERTY(double readInterval READ readInterval WRITE setReadInterval)
  Q_PROPERTY(bool miniWindowFloats READ miniWindowFloats WRITE setMiniWindowFloats)
  Q_PROPERTY(bool running READ running WRITE setRunning)
  Q_PROPERTY(bool wasDisplayC READ wasDisplayC WRITE setWasDisplayC)
  Q_PROPERTY(bool ALRM_active READ ALRM_active WRITE setALRM_active)
  Q_PROPERTY(QString ALRM_Name READ ALRM_Name WRITE setALRM_Name)
  Q_PROPERTY(QString ALRM_Email READ ALRM_Email WRITE setALRM_Email)
  Q_PROPERTY(bool ALRM_1hour READ ALRM_1hour WRITE setALRM_1hour)
  Q_PROPERTY(bool ALRM_temp READ ALRM_temp WRITE setALRM_temp)
  Q_PROPERTY(double ALRM_hitemp READ ALRM_hitemp WRITE setALRM_hitemp)
  Q_PROPERTY(double ALRM_lotemp READ ALRM_lotemp WRITE setALRM_lotemp)
  Q_PROPERTY(bool ALRM_dewpt READ ALRM_dewpt WRITE setALRM_dewpt)
  Q_PROPERTY(double ALRM_hidewpt READ ALRM_hidewpt WRITE setALRM_hidewpt)
  Q_PROPERTY(double ALRM_lodewpt READ ALRM_lodewpt WRITE setALRM_lodewpt)
  Q_PROPERTY(bool ALRM_relh READ ALRM_relh WRITE setALRM_relh)
  Q_PROPERTY(double ALRM_hirelh READ ALRM_hirelh WRITE setALRM_hirelh)
  Q_PROPERTY(double ALRM_lorelh READ ALRM_lorelh WRITE setALRM_lorelh)
  Q_PROPERTY(bool ALRM_disconnect READ ALRM_disconnect WRITE setALRM_disconnect)
  Q_PROPERTY(QDateTime ALRM_last READ ALRM_last WRITE setALRM_last)

 public:
  // The factory values.
  explicit VORNPrefs(QObject* parent = nullptr);
  ~VORNPrefs() override;

  // The factory values.
  static std::unique_ptr<VORNPrefs> initWithHardDefaults();
  // The working copy before its first copy: the six texts VORNName to fileRecordSEP empty, every
  // other field at its factory value.
  static std::unique_ptr<VORNPrefs> init();
  // The values stored in the coder's current object, the missing ones at their missing-key values.
  static std::unique_ptr<VORNPrefs> initWithCoder(const KeyedUnarchiver& coder);
  // The record stored in the preferences file at path; the factory values when the file is missing
  // or cannot be loaded. *loaded (when given) tells whether the file was loaded.
  static std::unique_ptr<VORNPrefs> initFromFile(const QString& path, bool* loaded = nullptr);

  // Writes the record atomically to the preferences file at path; answers whether it was written
  // (callers may ignore it: the record in memory is unchanged either way).
  bool savePreferences(const QString& path) const;
  // Writes the stored fields into the coder's current object, in the archive order.
  void encodeWithCoder(KeyedArchiver& coder) const;
  // The whole preferences file, as savePreferences writes it.
  QByteArray archivedData() const;

  // Moves an existing file at path that could not be loaded out of the way, keeping it beside
  // itself as "<name>.unreadable" (or "<name>.unreadable.N" when that is taken). Answers the new
  // path, or an empty text when nothing was moved.
  static QString keepUnreadableFile(const QString& path);

  // Copies the other record's settings; the bookmark, running and ALRM_last stay the receiver's.
  void cpyPreferences(const VORNPrefs& other);

  static double convCtoF(double value) { return value * 1.8 + 32.0; }
  static double convFtoC(double value) { return (value - 32.0) / 1.8; }
  // Moves the four temperature and dew-point limits into the unit displayC names.
  void convertAlarmTemps();

  // A listing of the stored fields for diagnosis.
  QString description() const;

  // The longest reading interval, in seconds: what a Qt timer holds in one wait (a signed 32-bit
  // count of milliseconds). Every way an interval comes in is clamped to it.
  static constexpr double kLongestReadInterval = 2147483.0;
  // The shortest reading interval that the sheet and the scripting command set, in seconds.
  static constexpr double kShortestReadInterval = 5.0;
  // The factory date pattern of the display and the recording file.
  static QString factoryDatePattern();

  // The placeholder address of ALRM_Email.
  static QString placeholderEmail() { return QStringLiteral("someone@example.com"); }

  // Device name: starts the recording header and the alarm message.
  const QString& VORNName() const { return m_VORNName; }
  void setVORNName(const QString& value) { assign(m_VORNName, value, "VORNName"); }
  // Date pattern of the main window's date field.
  const QString& displayDateFMT() const { return m_displayDateFMT; }
  void setDisplayDateFMT(const QString& value) {
    assign(m_displayDateFMT, value, "displayDateFMT");
  }
  // Date pattern of each recording line.
  const QString& fileDateFMT() const { return m_fileDateFMT; }
  void setFileDateFMT(const QString& value) { assign(m_fileDateFMT, value, "fileDateFMT"); }
  // Printf-style format of one value of a recording line.
  const QString& fileNumberFMT() const { return m_fileNumberFMT; }
  void setFileNumberFMT(const QString& value) { assign(m_fileNumberFMT, value, "fileNumberFMT"); }
  // Field separator of the recording file.
  const QString& fileFieldSEP() const { return m_fileFieldSEP; }
  void setFileFieldSEP(const QString& value) { assign(m_fileFieldSEP, value, "fileFieldSEP"); }
  // Record separator of the recording file.
  const QString& fileRecordSEP() const { return m_fileRecordSEP; }
  void setFileRecordSEP(const QString& value) { assign(m_fileRecordSEP, value, "fileRecordSEP"); }
  // Path of the recording file; empty when there is none.
  const QString& file_path() const { return m_file_path; }
  void setFile_path(const QString& value) { assign(m_file_path, value, "file_path"); }
  // Bookmark of the recording file; a null QByteArray when there is none.
  const QByteArray& file_pathBookmark() const { return m_file_pathBookmark; }
  void setFile_pathBookmark(const QByteArray& value) {
    assign(m_file_pathBookmark, value, "file_pathBookmark");
  }
  bool writeTempC() const { return m_writeTempC; }
  void setWriteTempC(bool value) { assign(m_writeTempC, value, "writeTempC"); }
  bool writeTempF() const { return m_writeTempF; }
  void setWriteTempF(bool value) { assign(m_writeTempF, value, "writeTempF"); }
  bool writeDPC() const { return m_writeDPC; }
  void setWriteDPC(bool value) { assign(m_writeDPC, value, "writeDPC"); }
  bool writeDPF() const { return m_writeDPF; }
  void setWriteDPF(bool value) { assign(m_writeDPF, value, "writeDPF"); }
  bool writeRH() const { return m_writeRH; }
  void setWriteRH(bool value) { assign(m_writeRH, value, "writeRH"); }
  // Display unit (true: Celsius); also the unit of the temperature and dew-point limits.
  bool displayC() const { return m_displayC; }
  void setDisplayC(bool value) { assign(m_displayC, value, "displayC"); }
  bool startOnConnect() const { return m_startOnConnect; }
  void setStartOnConnect(bool value) { assign(m_startOnConnect, value, "startOnConnect"); }
  bool resumeRecording() const { return m_resumeRecording; }
  void setResumeRecording(bool value) { assign(m_resumeRecording, value, "resumeRecording"); }
  // Reading interval in seconds (stored as "durationSeconds").
  double readInterval() const { return m_readInterval; }
  void setReadInterval(double value) { assign(m_readInterval, value, "readInterval"); }
  bool miniWindowFloats() const { return m_miniWindowFloats; }
  void setMiniWindowFloats(bool value) { assign(m_miniWindowFloats, value, "miniWindowFloats"); }
  // Not stored: reading ran when the preferences sheet opened.
  bool running() const { return m_running; }
  void setRunning(bool value) { assign(m_running, value, "running"); }
  // Not stored: the unit the four temperature and dew-point limits are held in.
  bool wasDisplayC() const { return m_wasDisplayC; }
  void setWasDisplayC(bool value) { assign(m_wasDisplayC, value, "wasDisplayC"); }
  bool ALRM_active() const { return m_ALRM_active; }
  void setALRM_active(bool value) { assign(m_ALRM_active, value, "ALRM_active"); }
  // Alarm recipient's name.
  const QString& ALRM_Name() const { return m_ALRM_Name; }
  void setALRM_Name(const QString& value) { assign(m_ALRM_Name, value, "ALRM_Name"); }
  // Alarm recipient's address.
  const QString& ALRM_Email() const { return m_ALRM_Email; }
  void setALRM_Email(const QString& value) { assign(m_ALRM_Email, value, "ALRM_Email"); }
  // True: at most one alarm an hour; false: one in 12 hours.
  bool ALRM_1hour() const { return m_ALRM_1hour; }
  void setALRM_1hour(bool value) { assign(m_ALRM_1hour, value, "ALRM_1hour"); }
  bool ALRM_temp() const { return m_ALRM_temp; }
  void setALRM_temp(bool value) { assign(m_ALRM_temp, value, "ALRM_temp"); }
  double ALRM_hitemp() const { return m_ALRM_hitemp; }
  void setALRM_hitemp(double value) { assign(m_ALRM_hitemp, value, "ALRM_hitemp"); }
  double ALRM_lotemp() const { return m_ALRM_lotemp; }
  void setALRM_lotemp(double value) { assign(m_ALRM_lotemp, value, "ALRM_lotemp"); }
  bool ALRM_dewpt() const { return m_ALRM_dewpt; }
  void setALRM_dewpt(bool value) { assign(m_ALRM_dewpt, value, "ALRM_dewpt"); }
  double ALRM_hidewpt() const { return m_ALRM_hidewpt; }
  void setALRM_hidewpt(double value) { assign(m_ALRM_hidewpt, value, "ALRM_hidewpt"); }
  double ALRM_lodewpt() const { return m_ALRM_lodewpt; }
  void setALRM_lodewpt(double value) { assign(m_ALRM_lodewpt, value, "ALRM_lodewpt"); }
  bool ALRM_relh() const { return m_ALRM_relh; }
  void setALRM_relh(bool value) { assign(m_ALRM_relh, value, "ALRM_relh"); }
  // Percent.
  double ALRM_hirelh() const { return m_ALRM_hirelh; }
  void setALRM_hirelh(double value) { assign(m_ALRM_hirelh, value, "ALRM_hirelh"); }
  // Percent.
  double ALRM_lorelh() const { return m_ALRM_lorelh; }
  void setALRM_lorelh(double value) { assign(m_ALRM_lorelh, value, "ALRM_lorelh"); }
  bool ALRM_disconnect() const { return m_ALRM_disconnect; }
  void setALRM_disconnect(bool value) { assign(m_ALRM_disconnect, value, "ALRM_disconnect"); }
  // Not stored: date of the reading that raised the last alarm mail; invalid when none.
  const QDateTime& ALRM_last() const { return m_ALRM_last; }
  void setALRM_last(const QDateTime& value) { assign(m_ALRM_last, value, "ALRM_last"); }

  // Alarms.

  // Whether one value of the reading lies within its alarm limits, both included; a value that is
  // not a number never does.
  bool tempCInRange(const VORNData& reading) const;
  bool tempFInRange(const VORNData& reading) const;
  bool dptCInRange(const VORNData& reading) const;
  bool dptFInRange(const VORNData& reading) const;
  bool rhInRange(const VORNData& reading) const;
  // Whether an alarm mail is due now for the reading; becameDisconnected: the device has just gone.
  bool alarm(const VORNData& reading, bool becameDisconnected) const;
  // Decides with the device's current reading and, when an alarm is due, sets ALRM_last to the
  // reading's date and sends the alarm mail (synchronously; its failure is not reported).
  void handleAlarm(const VORNDevice& device, bool becameDisconnected);

 signals:
  // Emitted after every assignment of a property, with its name and the value it held before.
  void valueChanged(const QString& key, const QVariant& oldValue);

 private:
  template <typename T>
  void assign(T& field, const T& value, const char* key) {
    const QVariant old = QVariant::fromValue(field);
    field = value;
    emit valueChanged(QString::fromLatin1(key), old);
  }

  // One stored setting; settings() lists them all, in the archive's order.
  struct Setting;
  static const std::vector<Setting>& settings();

  // The stored settings take their values from settings(); the working flags and the last alarm
  // are not stored.
  QString m_VORNName;
  QString m_displayDateFMT;
  QString m_fileDateFMT;
  QString m_fileNumberFMT;
  QString m_fileFieldSEP;
  QString m_fileRecordSEP;
  QString m_file_path;
  QByteArray m_file_pathBookmark;
  bool m_writeTempC{};
  bool m_writeTempF{};
  bool m_writeDPC{};
  bool m_writeDPF{};
  bool m_writeRH{};
  bool m_displayC{};
  bool m_startOnConnect{};
  bool m_resumeRecording{};
  double m_readInterval{};
  bool m_miniWindowFloats{};
  bool m_running = false;
  bool m_wasDisplayC = true;
  bool m_ALRM_active{};
  QString m_ALRM_Name;
  QString m_ALRM_Email;
  bool m_ALRM_1hour{};
  bool m_ALRM_temp{};
  double m_ALRM_hitemp{};
  double m_ALRM_lotemp{};
  bool m_ALRM_dewpt{};
  double m_ALRM_hidewpt{};
  double m_ALRM_lodewpt{};
  bool m_ALRM_relh{};
  double m_ALRM_hirelh{};
  double m_ALRM_lorelh{};
  bool m_ALRM_disconnect{};
  QDateTime m_ALRM_last;
};
