#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/IntervalParts.h"
#include "app/ObservedKeys.h"
#include "app/PrefsSheet.h"
#include "app/Scriptability.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "app/WindowPlace.h"
#include "ext/Alerts.h"
#include "ext/Dates.h"
#include "platform/loop/Panels.h"
#include "platform/text/Localization.h"
#include "ui_PrefsSheet.h"

namespace {

Q_LOGGING_CATEGORY(lcPrefsSheet, "vorn.prefs")

constexpr int kDatePopUpTag = 27;
constexpr qint64 kOKTag = 1;
constexpr qint64 kContinueTag = -1002;

qint64 tagOf(const QObject* sender) { return sender ? sender->property("tag").toLongLong() : 0; }

// The controller's etHours, etMinutes and etSeconds as the sheet sees them; a child of the sheet.
class ControllerIntervalParts : public IntervalParts {
 public:
  ControllerIntervalParts(VORNAppDelegate& controller, QObject* parent)
      : IntervalParts(parent), m_controller(controller) {
    connect(&controller, &VORNAppDelegate::valueChanged, this,
            [this](const QString& key) { emit partChanged(key); });
  }

  qint64 part(const QString& key) const override {
    if (key == ObservedKeys::kEtHours) return m_controller.etHours();
    if (key == ObservedKeys::kEtMinutes) return m_controller.etMinutes();
    return m_controller.etSeconds();
  }
  void setPart(const QString& key, qint64 value) override {
    if (key == ObservedKeys::kEtHours) m_controller.setEtHours(value);
    if (key == ObservedKeys::kEtMinutes) m_controller.setEtMinutes(value);
    if (key == ObservedKeys::kEtSeconds) m_controller.setEtSeconds(value);
  }
  void clearPart(const QString& key) override { m_controller.setNilValueForKey(key); }

 private:
  VORNAppDelegate& m_controller;
};

}  // namespace

void VORNAppDelegate::loadPrefsSheet() {
  if (m_prefsSheet) return;
  // A child of the main window, which owns it; window-modal, so the loop and its timers go on.
  m_prefsSheet = new PrefsSheet(window);
  m_prefsSheet->setWindowModality(Qt::WindowModal);
  PreferencesPanel = m_prefsSheet;
  Ui::PrefsSheet& ui = m_prefsSheet->ui();
  prefs_name_field = ui.prefs_name_field;
  prefs_disp_degc = ui.prefs_disp_degc;
  prefs_disp_degf = ui.prefs_disp_degf;
  prefs_date_fmt = ui.prefs_date_fmt;
  prefs_date_exmpl = ui.prefs_date_exmpl;
  hit = ui.hit;
  lot = ui.lot;
  hidp = ui.hidp;
  lodp = ui.lodp;
  ALRM_name_field = ui.ALRM_name_field;
  ALRM_email_field = ui.ALRM_email_field;
  prefs_file_fsep1 = ui.prefs_file_fsep1;
  prefs_file_fsep2 = ui.prefs_file_fsep2;
  prefs_file_rsep1 = ui.prefs_file_rsep1;
  prefs_file_rsep2 = ui.prefs_file_rsep2;
  prefs_file_rsep3 = ui.prefs_file_rsep3;

  // The bindings first: a unit radio's action runs after its binding has set displayC.
  m_prefsSheet->bind(*prefsCpy, *new ControllerIntervalParts(*this, m_prefsSheet));

  for (QRadioButton* radio : {prefs_file_rsep1, prefs_file_rsep2, prefs_file_rsep3}) {
    connect(radio, &QRadioButton::clicked, this, [this, radio] { ClickRecordSep(radio); });
  }
  for (QRadioButton* radio : {prefs_file_fsep1, prefs_file_fsep2}) {
    connect(radio, &QRadioButton::clicked, this, [this, radio] { ClickFieldSep(radio); });
  }
  for (QRadioButton* radio : {prefs_disp_degc, prefs_disp_degf}) {
    connect(radio, &QRadioButton::clicked, this, [this, radio] { ClickUnitsBtn(radio); });
  }
  QComboBox* popUp = ui.prefs_date_popup;
  connect(popUp, &QComboBox::activated, this, [this, popUp] {
    clickedPDatePopUp(popUp);
    // A pull-down: it keeps showing its title, the field holds the pattern chosen.
    popUp->setCurrentIndex(0);
  });
  connect(prefs_date_fmt, &QLineEdit::textEdited, this,
          [this] { controlTextDidChange(prefs_date_fmt); });
  for (QPushButton* button : {ui.ok_btn, ui.cancel_btn}) {
    connect(button, &QPushButton::clicked, this, [this, button] { DismissPrefsPanel(button); });
  }
  connect(m_prefsSheet, &QDialog::finished, this, [this](int result) {
    // Not committed: the main window's interval text, which follows the edited parts, shows the
    // interval in force again. First, since the observer enables the controls that the start-up
    // delay of the end disables.
    if (result != QDialog::Accepted) showLiveInterval();
    didEndPrefsPanel(m_prefsSheet, result, nullptr);
  });
}

void VORNAppDelegate::showLiveInterval() {
  qint64 hours = 0;
  qint64 minutes = 0;
  qint64 seconds = 0;
  ReadIntervalAsTime(hours, minutes, seconds);
  setEtHours(hours);
  setEtMinutes(minutes);
  setEtSeconds(seconds);
  // The observer enables the controls again, which a pending start-up delay keeps disabled.
  if (m_StartupVORNTimer) disableGUI();
}

void VORNAppDelegate::ShowPrefsPanel(QObject* sender) {
  // A second opening would overwrite what the first remembered about reading.
  if (editingPrefs && PreferencesPanel && PreferencesPanel->isVisible()) {
    PreferencesPanel->raise();
    PreferencesPanel->activateWindow();
    return;
  }
  editingPrefs = true;
  showMainWindow(sender);
  loadPrefsSheet();
  initPrefsPanel();
  prefs->setRunning(PauseVORNTimer());
  placePrefsPanel();
  PreferencesPanel->open();
}

void VORNAppDelegate::placePrefsPanel() {
  // At its natural size the first time (Qt's own first size is at most two thirds of the screen,
  // which squeezes the fields); a size the user gave it stays.
  if (!PreferencesPanel->testAttribute(Qt::WA_Resized)) {
    QSize size = PreferencesPanel->sizeHint();
    if (const QScreen* screen = window->screen()) size = size.boundedTo(screen->availableSize());
    PreferencesPanel->resize(size.expandedTo(PreferencesPanel->minimumSizeHint()));
  }
  // Before its first showing the sheet's frame is not known; the main window's is a fair guess.
  QSize frame = PreferencesPanel->frameGeometry().size() - PreferencesPanel->size();
  if (frame.isNull()) frame = window->frameGeometry().size() - window->size();
  WindowPlace::moveFrame(*PreferencesPanel,
                         WindowPlace::over(*window, PreferencesPanel->size() + frame));
}

void VORNAppDelegate::initPrefsPanel() {
  prefsCpy->cpyPreferences(*prefs);
  m_prefsSheet->refreshAll();
  setUnboundPrefs();
  ClickUnitsBtn(nullptr);
}

void VORNAppDelegate::setUnboundPrefs() {
  if (duration_field) duration_field->setText(DisplayStringForInterval());
  showLiveInterval();
  setFileRecordSepRadio();
  setFileFieldSepRadio();
  prefs_name_field->setText(prefsCpy->VORNName());
  ALRM_name_field->setText(prefsCpy->ALRM_Name());
  ALRM_email_field->setText(prefsCpy->ALRM_Email());
  prefs_date_fmt->setText(prefsCpy->fileDateFMT());
  displayExampleFormattedDate(prefs_date_fmt, prefs_date_exmpl);
}

void VORNAppDelegate::setFileRecordSepRadio() {
  const QString& separator = prefsCpy->fileRecordSEP();
  QRadioButton* radio = prefs_file_rsep2;
  if (separator == u"\r") radio = prefs_file_rsep1;
  if (separator == u"\r\n") radio = prefs_file_rsep3;
  radio->setChecked(true);
}

void VORNAppDelegate::setFileFieldSepRadio() {
  (prefsCpy->fileFieldSEP() == u"," ? prefs_file_fsep2 : prefs_file_fsep1)->setChecked(true);
}

void VORNAppDelegate::getUnboundPrefs() {
  prefsCpy->setVORNName(prefs_name_field->text());
  prefsCpy->setALRM_Name(ALRM_name_field->text());
  prefsCpy->setALRM_Email(ALRM_email_field->text());
  // A recording line without its date would lose the reading's time; the factory pattern is also
  // what the next launch would load for a blank one.
  QString pattern = prefs_date_fmt->text();
  if (pattern.trimmed().isEmpty()) pattern = VORNPrefs::factoryDatePattern();
  prefsCpy->setFileDateFMT(pattern);
  prefsCpy->setDisplayDateFMT(pattern);
}

void VORNAppDelegate::ClickRecordSep(QObject* sender) {
  if (!sender) return;
  if (sender == prefs_file_rsep1) prefsCpy->setFileRecordSEP(QStringLiteral("\r"));
  if (sender == prefs_file_rsep2) prefsCpy->setFileRecordSEP(QStringLiteral("\n"));
  if (sender == prefs_file_rsep3) prefsCpy->setFileRecordSEP(QStringLiteral("\r\n"));
}

void VORNAppDelegate::ClickFieldSep(QObject* sender) {
  if (!sender) return;
  if (sender == prefs_file_fsep1) prefsCpy->setFileFieldSEP(QStringLiteral("\t"));
  if (sender == prefs_file_fsep2) prefsCpy->setFileFieldSEP(QStringLiteral(","));
}

void VORNAppDelegate::ClickUnitsBtn(QObject*) {
  if (prefsCpy->displayC() != prefsCpy->wasDisplayC()) {
    prefsCpy->setWasDisplayC(prefsCpy->displayC());
    prefsCpy->convertAlarmTemps();
  }
  const QString mark = prefsCpy->displayC() ? QStringLiteral("°C") : QStringLiteral("°F");
  for (QLabel* label : {hit, lot, hidp, lodp}) {
    if (label) label->setText(mark);
  }
}

void VORNAppDelegate::clickedPDatePopUp(QObject* sender) {
  if (!sender || tagOf(sender) != kDatePopUpTag) return;
  const auto* popUp = qobject_cast<const QComboBox*>(sender);
  prefs_date_fmt->setText(getDateStylePopupFormat(popUp ? popUp->currentIndex() : -1));
  prefs_date_fmt->selectAll();
  prefs_date_fmt->setFocus();
  displayExampleFormattedDate(prefs_date_fmt, prefs_date_exmpl);
}

QString VORNAppDelegate::getDateStylePopupFormat(qint64 index) {
  switch (index) {
    case 2:
      return QStringLiteral("MM/dd/yyyy hh:mm:ss a");
    case 3:
      return QStringLiteral("M/d/yy HH:mm:ss");
    case 4:
      return QStringLiteral("M/d/yy hh:mm:ss a");
    case 5:
      return QStringLiteral("M/d/yy H:m:s");
    case 6:
      return QStringLiteral("M/d/yy h:m:s a");
    case 7:
      return QStringLiteral("MMM d, yyyy HH:mm:ss");
    case 8:
      return QStringLiteral("MMM d, yyyy hh:mm:ss a");
    case 9:
      return QStringLiteral("EEEE MMMM d, yyyy hh:mm:ss a");
    case 10:
      return QStringLiteral("d MMM y h:mm:ss a");
    default:
      return VORNPrefs::factoryDatePattern();
  }
}

void VORNAppDelegate::controlTextDidChange(QObject* object) {
  if (object && object == prefs_date_fmt) {
    displayExampleFormattedDate(prefs_date_fmt, prefs_date_exmpl);
  }
}

void VORNAppDelegate::displayExampleFormattedDate(QLineEdit* patternField, QLabel* exampleField) {
  if (!patternField || !exampleField || patternField->text().isEmpty()) return;
  exampleField->setText(calculateDateString(QDateTime::currentDateTime(), patternField->text()));
}

QString VORNAppDelegate::calculateDateString(const QDateTime& date, const QString& pattern) {
  return KTStrLib::stringFromDateFormat(date, pattern);
}

void VORNAppDelegate::setNilValueForKey(const QString& key) {
  // The sheet's field shows the new value through the part's change.
  if (key == ObservedKeys::kEtHours) {
    setEtHours(0);
  } else if (key == ObservedKeys::kEtMinutes) {
    setEtMinutes(0);
  } else if (key == ObservedKeys::kEtSeconds) {
    setEtSeconds(5);
  } else {
    qCWarning(lcPrefsSheet) << "no empty value for" << key;
  }
}

bool VORNAppDelegate::CheckRecordingState() {
  if (!localVorn->recording()) return true;
  const VORNPrefs& live = *prefs;
  const VORNPrefs& copy = *prefsCpy;
  if (live.writeTempC() == copy.writeTempC() && live.writeTempF() == copy.writeTempF() &&
      live.writeDPC() == copy.writeDPC() && live.writeDPF() == copy.writeDPF() &&
      live.writeRH() == copy.writeRH() && live.fileFieldSEP() == copy.fileFieldSEP() &&
      live.fileRecordSEP() == copy.fileRecordSEP()) {
    return true;
  }
  const qint64 answer = KTStrLib::myShowAlert(
      Localization::tr("pref_stop_alert"), Localization::tr("pref_stop_record"),
      KTStrLib::kAlertCritical, Localization::tr("cancel_str"), Localization::tr("continue_str"),
      std::nullopt, Panels::kCancelTag, kContinueTag, 0);
  if (answer != kContinueTag) return false;
  StopRecording(nullptr);
  return true;
}

void VORNAppDelegate::DismissPrefsPanel(QObject* sender) {
  const auto* control = qobject_cast<const QWidget*>(sender);
  QWidget* sheet = control ? control->window() : nullptr;
  if (sheet && sheet == PreferencesPanel && tagOf(sender) == kOKTag) {
    getUnboundPrefs();
    // What is being typed into a bound field counts; a text that a field refused keeps the sheet
    // open, so that the user sees why.
    const bool taken = m_prefsSheet->endEditing();
    PreferencesPanel->setFocus();
    if (!taken) return;
    if (!CheckRecordingState()) return;
    // The sheet does not edit the recording path: the live one holds, which the guard's stop of
    // recording may just have cleared.
    prefsCpy->setFile_path(prefs->file_path());
    prefs->cpyPreferences(*prefsCpy);
    prefs->setALRM_last(QDateTime());
    // Longer than a Qt timer holds in one wait: clamped, as the scripting command's interval is.
    const double total = intervalSeconds(etHours(), etMinutes(), etSeconds());
    if (total > ZRKscriptability::kLongestReadInterval) {
      setReadIntervalFromTime(0, 0, qint64(ZRKscriptability::kLongestReadInterval));
      showLiveInterval();
    } else {
      setReadIntervalFromTime(etHours(), etMinutes(), etSeconds());
    }
    prefs->savePreferences(myPrefsPath());
    RestartVORNTimer();
  }
  if (auto* dialog = qobject_cast<QDialog*>(sheet)) {
    dialog->done(tagOf(sender) == kOKTag ? QDialog::Accepted : QDialog::Rejected);
  }
}

void VORNAppDelegate::didEndPrefsPanel(QDialog* sheet, int, void*) {
  if (sheet && sheet == PreferencesPanel) sheet->hide();
  editingPrefs = false;
  ResumeVORNTimer(prefs->running());
}
