#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "ControllerFixture.h"
#include "app/IntervalParts.h"
#include "app/PrefsSheet.h"
#include "app/Scriptability.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "app/WindowPlace.h"
#include "platform/hid/SimulatedSensor.h"
#include "platform/loop/Panels.h"
#include "platform/loop/RunLoop.h"
#include "platform/loop/Timer.h"
#include "platform/text/Localization.h"
#include "ui_PrefsSheet.h"

namespace {

// For the tests that only wait the start-up delay out.
constexpr double kShortDelay = 0.2;

// The controller launched on its first start, reading not started on connection.
class PrefsSheetTest : public ControllerFixture {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    ControllerFixture::SetUp();
    launch();
    prefs().setStartOnConnect(false);
  }
  void TearDown() override {
    controller->applicationWillTerminate();
    ControllerFixture::TearDown();
    QLocale::setDefault(QLocale::c());
  }

  void open() {
    controller->ShowPrefsPanel(nullptr);
    ASSERT_TRUE(controller->prefsSheet());
  }
  Ui::PrefsSheet& ui() { return controller->prefsSheet()->ui(); }
  void ok() { ui().ok_btn->click(); }
  void cancel() { ui().cancel_btn->click(); }

  // Types into a field as a user does and leaves it.
  static void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    leave(field);
  }
  static void leave(QLineEdit* field) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
  }
};

TEST_F(PrefsSheetTest, OpensWindowModalWithoutHoldingTheLoop) {
  open();
  QDialog* sheet = controller->PreferencesPanel;
  EXPECT_TRUE(controller->editingPrefs);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->parentWidget(), static_cast<QWidget*>(controller->window));
  EXPECT_FALSE(RunLoop::main().isModal());
  bool fired = false;
  auto timer = Timer::scheduledTimer(0.02, false, [&] { fired = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 2000));
  // Every control of the sheet is there under its name.
  for (const char* name : {"ethour_field",
                           "etminute_field",
                           "etsecond_field",
                           "prefs_name_field",
                           "prefs_date_fmt",
                           "prefs_date_exmpl",
                           "hit",
                           "lot",
                           "hidp",
                           "lodp",
                           "ALRM_name_field",
                           "ALRM_email_field",
                           "prefs_file_rsep1",
                           "prefs_file_rsep2",
                           "prefs_file_rsep3",
                           "prefs_file_fsep1",
                           "prefs_file_fsep2",
                           "prefs_disp_degc",
                           "prefs_disp_degf",
                           "writeTempC",
                           "writeTempF",
                           "writeDPC",
                           "writeDPF",
                           "writeRH",
                           "startOnConnect",
                           "resumeRecording",
                           "miniWindowFloats",
                           "ALRM_active",
                           "ALRM_1hour",
                           "ALRM_temp",
                           "ALRM_dewpt",
                           "ALRM_relh",
                           "ALRM_disconnect",
                           "ALRM_hitemp",
                           "ALRM_lotemp",
                           "ALRM_hidewpt",
                           "ALRM_lodewpt",
                           "ALRM_hirelh",
                           "ALRM_lorelh",
                           "prefs_date_popup",
                           "ok_btn",
                           "cancel_btn"}) {
    EXPECT_TRUE(sheet->findChild<QWidget*>(name)) << name;
  }
  EXPECT_EQ(ui().prefs_date_popup->property("tag").toInt(), 27);
  EXPECT_EQ(ui().prefs_date_popup->count(), 11);
  EXPECT_EQ(ui().ok_btn->property("tag").toInt(), 1);
  EXPECT_NE(ui().cancel_btn->property("tag").toInt(), 1);
  cancel();
  EXPECT_FALSE(controller->editingPrefs);
  EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PrefsSheetTest, CommitWithoutChangeSavesAndClearsTheLastAlarm) {
  controller->prefs->setALRM_last(QDateTime::currentDateTime());
  // Only the file can hold a display pattern other than the file pattern; OK makes them equal.
  controller->prefs->setDisplayDateFMT("yyyy");
  const QString path = controller->myPrefsPath();
  ASSERT_TRUE(QFile::remove(path));
  open();
  ok();
  EXPECT_FALSE(controller->editingPrefs);
  EXPECT_FALSE(controller->PreferencesPanel->isVisible());
  EXPECT_FALSE(controller->prefs->ALRM_last().isValid());
  EXPECT_EQ(controller->prefs->displayDateFMT(), controller->prefs->fileDateFMT());
  ASSERT_TRUE(QFile::exists(path));
  const auto saved = VORNPrefs::initFromFile(path);
  EXPECT_EQ(saved->displayDateFMT(), "MM/dd/yyyy HH:mm:ss");
  EXPECT_EQ(saved->readInterval(), 15.0);
}

TEST_F(PrefsSheetTest, ReadingThatRanResumesAfterTheDelay) {
  sensor->plugIn();
  ASSERT_TRUE(QTest::qWaitFor([this] { return controller->localVorn->connected(); }, 5000));
  controller->setStartupDelay(kShortDelay);
  controller->StartVORNTimer(nullptr);
  ASSERT_TRUE(controller->VORNTimerStarted());
  open();
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_TRUE(controller->prefs->running());
  ok();
  EXPECT_TRUE(controller->m_StartupVORNTimer);
  EXPECT_FALSE(controller->VORNTimerStarted());
  EXPECT_TRUE(QTest::qWaitFor([this] { return controller->VORNTimerStarted(); }, 8000));
}

TEST_F(PrefsSheetTest, CancelKeepsTheLivePreferencesAndResumesReading) {
  sensor->plugIn();
  ASSERT_TRUE(QTest::qWaitFor([this] { return controller->localVorn->connected(); }, 5000));
  controller->setStartupDelay(kShortDelay);
  const QString path = controller->myPrefsPath();
  // Each way of leaving without OK: the Cancel button, Escape, closing the sheet.
  const std::function<void()> leaveWithout[] = {
      [this] { cancel(); },
      [this] { QTest::keyClick(controller->PreferencesPanel, Qt::Key_Escape); },
      [this] { controller->PreferencesPanel->close(); },
  };
  for (const auto& leaveSheet : leaveWithout) {
    controller->StartVORNTimer(nullptr);
    ASSERT_TRUE(controller->VORNTimerStarted());
    QFile::remove(path);
    open();
    type(ui().prefs_name_field, "Cellar");
    type(ui().etminute_field, "9");
    ui().prefs_disp_degf->click();
    leaveSheet();
    EXPECT_FALSE(controller->editingPrefs);
    EXPECT_FALSE(controller->PreferencesPanel->isVisible());
    EXPECT_EQ(controller->prefs->VORNName(), "VORNName");
    EXPECT_EQ(controller->prefs->readInterval(), 15.0);
    EXPECT_TRUE(controller->prefs->displayC());
    EXPECT_FALSE(QFile::exists(path)) << "nothing is saved";
    // The main window shows the interval in force again, not the edited one.
    EXPECT_EQ(controller->etMinutes(), 0);
    EXPECT_EQ(controller->duration_field->text(), controller->DisplayStringForInterval());
    // Reading ran at opening: it resumes through the start-up delay.
    EXPECT_TRUE(controller->m_StartupVORNTimer);
    EXPECT_TRUE(QTest::qWaitFor([this] { return controller->VORNTimerStarted(); }, 8000));
    controller->PauseVORNTimer();
  }
}

TEST_F(PrefsSheetTest, ASecondOpeningOnlyRaisesTheSheet) {
  sensor->plugIn();
  ASSERT_TRUE(QTest::qWaitFor([this] { return controller->localVorn->connected(); }, 5000));
  controller->setStartupDelay(kShortDelay);
  controller->StartVORNTimer(nullptr);
  open();
  type(ui().prefs_name_field, "Cellar");
  // Reading is paused now; a second opening must not forget that it ran, nor drop the edits.
  controller->ShowPrefsPanel(nullptr);
  EXPECT_TRUE(controller->prefs->running());
  EXPECT_EQ(ui().prefs_name_field->text(), "Cellar");
  ok();
  EXPECT_EQ(controller->prefs->VORNName(), "Cellar");
  EXPECT_TRUE(QTest::qWaitFor([this] { return controller->VORNTimerStarted(); }, 8000));
}

// The interval's holder as the sheet alone sees it: the parts and what was asked of them.
class RecordedParts : public IntervalParts {
 public:
  qint64 part(const QString& key) const override { return values.at(key); }
  void setPart(const QString& key, qint64 value) override {
    values[key] = value;
    emit partChanged(key);
  }
  void clearPart(const QString& key) override { cleared.append(key); }

  std::map<QString, qint64> values{{"etHours", 1}, {"etMinutes", 2}, {"etSeconds", 3}};
  QStringList cleared;
};

TEST(PrefsSheetAlone, IntervalFieldsGoThroughTheirPartsOnly) {
  VORNPrefs copy;
  RecordedParts parts;
  PrefsSheet sheet;
  sheet.bind(copy, parts);
  Ui::PrefsSheet& ui = sheet.ui();
  EXPECT_EQ(ui.ethour_field->text(), "1");
  EXPECT_EQ(ui.etminute_field->text(), "2");
  EXPECT_EQ(ui.etsecond_field->text(), "3");

  const auto type = [](QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setModified(true);
    emit field->editingFinished();
  };
  type(ui.etminute_field, "42");
  EXPECT_EQ(parts.values["etMinutes"], 42);
  type(ui.etsecond_field, "");
  EXPECT_EQ(parts.cleared, QStringList{"etSeconds"});
  type(ui.ethour_field, "1e3");
  EXPECT_EQ(parts.values["etHours"], 1);
  EXPECT_EQ(ui.ethour_field->text(), "1");
  EXPECT_TRUE(PrefsSheet::isRefused(ui.ethour_field));
  // An assignment made elsewhere shows at once.
  parts.setPart("etSeconds", 9);
  EXPECT_EQ(ui.etsecond_field->text(), "9");
}

TEST_F(PrefsSheetTest, IntervalFields) {
  struct Case {
    const char* name;
    const char* hours;
    const char* minutes;
    const char* seconds;
    double committed;
  };
  const Case cases[] = {
      {"below the floor", "0", "0", "3", 5.0},
      {"all parts", "1", "2", "5", 3725.0},
      {"all emptied", "", "", "", 5.0},
      {"beyond what the timer holds", "999999999", "0", "0",
       ZRKscriptability::kLongestReadInterval},
  };
  for (const Case& c : cases) {
    open();
    type(ui().ethour_field, c.hours);
    type(ui().etminute_field, c.minutes);
    type(ui().etsecond_field, c.seconds);
    ok();
    EXPECT_EQ(controller->prefs->readInterval(), c.committed) << c.name;
  }
  // A clamped interval shows as the interval in force in the main window.
  EXPECT_EQ(controller->etHours(), 596);
  EXPECT_EQ(controller->etMinutes(), 31);
  EXPECT_EQ(controller->etSeconds(), 23);
  EXPECT_EQ(controller->duration_field->text(), controller->DisplayStringForInterval());
  // Emptying a field takes effect when its editing ends.
  open();
  type(ui().etsecond_field, "");
  EXPECT_EQ(controller->etSeconds(), 5);
  EXPECT_EQ(ui().etsecond_field->text(), "5");
  type(ui().ethour_field, "");
  EXPECT_EQ(controller->etHours(), 0);
  EXPECT_EQ(ui().ethour_field->text(), "0");
  type(ui().etminute_field, "7");
  EXPECT_EQ(controller->etMinutes(), 7);
  EXPECT_TRUE(controller->duration_field->text().contains("7"))
      << qPrintable(controller->duration_field->text());
  cancel();
}

TEST_F(PrefsSheetTest, SeparatorRadios) {
  struct Case {
    QString record;
    QString field;
    QRadioButton* Ui::PrefsSheet::*recordRadio;
    QRadioButton* Ui::PrefsSheet::*fieldRadio;
  };
  const Case cases[] = {
      {"\r", "\t", &Ui::PrefsSheet::prefs_file_rsep1, &Ui::PrefsSheet::prefs_file_fsep1},
      {"\n", ",", &Ui::PrefsSheet::prefs_file_rsep2, &Ui::PrefsSheet::prefs_file_fsep2},
      {"\r\n", "\t", &Ui::PrefsSheet::prefs_file_rsep3, &Ui::PrefsSheet::prefs_file_fsep1},
      // Values outside the table show line feed and tab, and are committed unchanged.
      {"\v", ";", &Ui::PrefsSheet::prefs_file_rsep2, &Ui::PrefsSheet::prefs_file_fsep1},
  };
  for (const Case& c : cases) {
    controller->prefs->setFileRecordSEP(c.record);
    controller->prefs->setFileFieldSEP(c.field);
    open();
    EXPECT_TRUE((ui().*c.recordRadio)->isChecked()) << qPrintable(c.record.toUtf8().toHex());
    EXPECT_TRUE((ui().*c.fieldRadio)->isChecked()) << qPrintable(c.field);
    ok();
    EXPECT_EQ(controller->prefs->fileRecordSEP(), c.record);
    EXPECT_EQ(controller->prefs->fileFieldSEP(), c.field);
  }
  // A click writes the radio's separator; another sender changes nothing.
  open();
  controller->ClickRecordSep(ui().ok_btn);
  controller->ClickFieldSep(ui().prefs_file_rsep1);
  EXPECT_EQ(controller->prefsCpy->fileRecordSEP(), "\v");
  EXPECT_EQ(controller->prefsCpy->fileFieldSEP(), ";");
  ui().prefs_file_rsep3->click();
  ui().prefs_file_fsep2->click();
  EXPECT_EQ(controller->prefsCpy->fileRecordSEP(), "\r\n");
  EXPECT_EQ(controller->prefsCpy->fileFieldSEP(), ",");
  ok();
  EXPECT_EQ(controller->prefs->fileRecordSEP(), "\r\n");
  EXPECT_EQ(controller->prefs->fileFieldSEP(), ",");
}

TEST_F(PrefsSheetTest, UnitSwitchingThereAndBack) {
  open();
  EXPECT_EQ(ui().hit->text(), "°C");
  ui().prefs_disp_degf->click();
  const VORNPrefs& copy = *controller->prefsCpy;
  EXPECT_FALSE(copy.displayC());
  EXPECT_DOUBLE_EQ(copy.ALRM_hitemp(), 118.4);
  EXPECT_DOUBLE_EQ(copy.ALRM_lotemp(), 32.0);
  EXPECT_DOUBLE_EQ(copy.ALRM_hirelh(), 80.0);
  for (QLabel* mark : {ui().hit, ui().lot, ui().hidp, ui().lodp}) EXPECT_EQ(mark->text(), "°F");
  // The bound fields show the converted limits at once.
  EXPECT_EQ(ui().ALRM_hitemp->text(), "118.4");
  EXPECT_EQ(ui().ALRM_lodewpt->text(), "32");
  ui().prefs_disp_degc->click();
  EXPECT_DOUBLE_EQ(copy.ALRM_hitemp(), 48.0);
  EXPECT_DOUBLE_EQ(copy.ALRM_lotemp(), 0.0);
  EXPECT_EQ(ui().hit->text(), "°C");
  EXPECT_EQ(ui().ALRM_hitemp->text(), "48");
  // Switching and cancelling leaves the live unit and limits.
  ui().prefs_disp_degf->click();
  cancel();
  EXPECT_TRUE(controller->prefs->displayC());
  EXPECT_EQ(controller->prefs->ALRM_hitemp(), 48.0);
  // Switching and committing takes both.
  open();
  EXPECT_TRUE(ui().prefs_disp_degc->isChecked());
  EXPECT_EQ(ui().ALRM_hitemp->text(), "48");
  ui().prefs_disp_degf->click();
  ok();
  EXPECT_FALSE(controller->prefs->displayC());
  EXPECT_DOUBLE_EQ(controller->prefs->ALRM_hitemp(), 118.4);
}

TEST_F(PrefsSheetTest, DatePopUpItems) {
  const std::pair<qint64, const char*> patterns[] = {
      {-1, "MM/dd/yyyy HH:mm:ss"},
      {0, "MM/dd/yyyy HH:mm:ss"},
      {1, "MM/dd/yyyy HH:mm:ss"},
      {2, "MM/dd/yyyy hh:mm:ss a"},
      {3, "M/d/yy HH:mm:ss"},
      {4, "M/d/yy hh:mm:ss a"},
      {5, "M/d/yy H:m:s"},
      {6, "M/d/yy h:m:s a"},
      {7, "MMM d, yyyy HH:mm:ss"},
      {8, "MMM d, yyyy hh:mm:ss a"},
      {9, "EEEE MMMM d, yyyy hh:mm:ss a"},
      {10, "d MMM y h:mm:ss a"},
      {11, "MM/dd/yyyy HH:mm:ss"},
  };
  for (const auto& [index, pattern] : patterns) {
    EXPECT_EQ(VORNAppDelegate::getDateStylePopupFormat(index), pattern) << index;
  }
  open();
  QComboBox* popUp = ui().prefs_date_popup;
  // The items of the interface file name the patterns they give.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(popUp->itemText(i), VORNAppDelegate::getDateStylePopupFormat(i)) << i;
  }
  popUp->setCurrentIndex(9);
  const QDateTime before = QDateTime::currentDateTime();
  emit popUp->activated(9);
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_EQ(ui().prefs_date_fmt->text(), "EEEE MMMM d, yyyy hh:mm:ss a");
  EXPECT_TRUE(ui().prefs_date_fmt->hasSelectedText());
  // Like a pull-down, it goes back to its title.
  EXPECT_EQ(popUp->currentIndex(), 0);
  const QString example = ui().prefs_date_exmpl->text();
  EXPECT_TRUE(
      example == VORNAppDelegate::calculateDateString(before, "EEEE MMMM d, yyyy hh:mm:ss a") ||
      example == VORNAppDelegate::calculateDateString(after, "EEEE MMMM d, yyyy hh:mm:ss a"))
      << qPrintable(example);
  // The working copy changes only at OK.
  EXPECT_EQ(controller->prefsCpy->fileDateFMT(), "MM/dd/yyyy HH:mm:ss");

  // A sender whose tag is not 27 changes nothing.
  QComboBox stranger;
  stranger.addItems({"a", "b", "c"});
  stranger.setCurrentIndex(2);
  controller->clickedPDatePopUp(&stranger);
  EXPECT_EQ(ui().prefs_date_fmt->text(), "EEEE MMMM d, yyyy hh:mm:ss a");
  popUp->setCurrentIndex(0);
  emit popUp->activated(0);
  EXPECT_EQ(ui().prefs_date_fmt->text(), "MM/dd/yyyy HH:mm:ss");

  // Typing refreshes the example; clearing the field leaves the last one.
  type(ui().prefs_date_fmt, "yyyy");
  EXPECT_EQ(ui().prefs_date_exmpl->text(), QString::number(QDate::currentDate().year()));
  ui().prefs_date_fmt->selectAll();
  QTest::keyClick(ui().prefs_date_fmt, Qt::Key_Backspace);
  EXPECT_EQ(ui().prefs_date_fmt->text(), "");
  EXPECT_EQ(ui().prefs_date_exmpl->text(), QString::number(QDate::currentDate().year()));
  ok();
  // An empty pattern would date no recording line: the factory pattern is committed instead.
  EXPECT_EQ(controller->prefs->fileDateFMT(), "MM/dd/yyyy HH:mm:ss");
  EXPECT_EQ(controller->prefs->displayDateFMT(), "MM/dd/yyyy HH:mm:ss");
}

TEST_F(PrefsSheetTest, UnboundFieldsAreReadAtOkOnly) {
  open();
  EXPECT_EQ(ui().prefs_name_field->text(), "VORNName");
  type(ui().prefs_name_field, "Cellar");
  type(ui().ALRM_email_field, "ops@example.org");
  cancel();
  EXPECT_EQ(controller->prefs->VORNName(), "VORNName");
  open();
  EXPECT_EQ(ui().prefs_name_field->text(), "VORNName");
  type(ui().prefs_name_field, "Cellar");
  type(ui().ALRM_name_field, "");
  ok();
  EXPECT_EQ(controller->prefs->VORNName(), "Cellar");
  EXPECT_EQ(controller->prefs->ALRM_Name(), "");
}

TEST_F(PrefsSheetTest, BoundControlsWriteTheWorkingCopy) {
  open();
  ui().writeDPF->click();
  ui().ALRM_active->click();
  ui().ALRM_12hours->click();
  type(ui().ALRM_hirelh, "85.5");
  EXPECT_FALSE(controller->prefsCpy->writeDPF());
  EXPECT_TRUE(controller->prefsCpy->ALRM_active());
  EXPECT_FALSE(controller->prefsCpy->ALRM_1hour());
  EXPECT_EQ(controller->prefsCpy->ALRM_hirelh(), 85.5);
  // An emptied limit keeps its value.
  type(ui().ALRM_lorelh, "");
  EXPECT_EQ(ui().ALRM_lorelh->text(), "20");
  EXPECT_FALSE(PrefsSheet::isRefused(ui().ALRM_lorelh));
  type(ui().ALRM_lorelh, "15");
  EXPECT_EQ(controller->prefsCpy->ALRM_lorelh(), 15.0);
  EXPECT_FALSE(controller->prefs->ALRM_active());
  // A value still being typed at OK counts.
  ui().ALRM_hitemp->selectAll();
  QTest::keyClicks(ui().ALRM_hitemp, "40");
  ok();
  EXPECT_FALSE(controller->prefs->writeDPF());
  EXPECT_TRUE(controller->prefs->ALRM_active());
  EXPECT_FALSE(controller->prefs->ALRM_1hour());
  EXPECT_EQ(controller->prefs->ALRM_hirelh(), 85.5);
  EXPECT_EQ(controller->prefs->ALRM_lorelh(), 15.0);
  EXPECT_EQ(controller->prefs->ALRM_hitemp(), 40.0);
}

// A number field takes the whole text it was given or refuses it whole: it keeps its value and
// says why, never dropping the characters it cannot take ("1e3" became 13).
TEST_F(PrefsSheetTest, NumberFieldsTakeOrRefuseTheWholeText) {
  struct Case {
    QLineEdit* Ui::PrefsSheet::*field;
    const char* typed;
    const char* shown;  // after editing ended
    bool refused;
  };
  const Case cases[] = {
      {&Ui::PrefsSheet::ALRM_hirelh, "1e3", "80", true},
      {&Ui::PrefsSheet::ALRM_hirelh, "12abc", "80", true},
      {&Ui::PrefsSheet::ALRM_hirelh, "-", "80", true},
      {&Ui::PrefsSheet::ALRM_hirelh, "5000000000", "80", true},
      {&Ui::PrefsSheet::ALRM_hirelh, " 85.5 ", "85.5", false},
      {&Ui::PrefsSheet::ALRM_lotemp, "-2.25", "-2.25", false},
      {&Ui::PrefsSheet::etminute_field, "1e3", "0", true},
      {&Ui::PrefsSheet::etminute_field, "1x-.5", "0", true},
      {&Ui::PrefsSheet::etminute_field, "-5", "0", true},
      {&Ui::PrefsSheet::etminute_field, "1234567890", "0", true},
      {&Ui::PrefsSheet::etminute_field, "42", "42", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    open();
    QLineEdit* field = ui().*(c.field);
    const QString toolTip = field->toolTip();
    type(field, c.typed);
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_EQ(PrefsSheet::isRefused(field), c.refused);
    if (c.refused) {
      EXPECT_TRUE(field->toolTip().contains(QString::fromUtf8(c.typed)))
          << qPrintable(field->toolTip());
      EXPECT_FALSE(field->styleSheet().isEmpty());
      // The next text that is a number is taken and the field looks as before.
      type(field, "7");
      EXPECT_FALSE(PrefsSheet::isRefused(field));
      EXPECT_EQ(field->toolTip(), toolTip);
      EXPECT_TRUE(field->styleSheet().isEmpty());
    }
    cancel();
  }
  EXPECT_EQ(controller->prefs->ALRM_hirelh(), 80.0);

  // A refused text still being typed at OK keeps the sheet open, showing why.
  open();
  ui().ALRM_hirelh->selectAll();
  QTest::keyClicks(ui().ALRM_hirelh, "1e3");
  EXPECT_EQ(ui().ALRM_hirelh->text(), "1e3");
  ok();
  EXPECT_TRUE(controller->PreferencesPanel->isVisible());
  EXPECT_TRUE(PrefsSheet::isRefused(ui().ALRM_hirelh));
  EXPECT_EQ(controller->prefsCpy->ALRM_hirelh(), 80.0);
  // So does Return, which ends the field's editing before it presses OK.
  type(ui().ALRM_hirelh, "90");
  ui().ALRM_hirelh->selectAll();
  QTest::keyClicks(ui().ALRM_hirelh, "9O");
  QTest::keyClick(ui().ALRM_hirelh, Qt::Key_Return);
  EXPECT_TRUE(controller->PreferencesPanel->isVisible());
  EXPECT_EQ(ui().ALRM_hirelh->text(), "90");
  // Seen, the refusal lets OK commit what the field kept.
  ok();
  EXPECT_FALSE(controller->PreferencesPanel->isVisible());
  EXPECT_EQ(controller->prefs->ALRM_hirelh(), 90.0);
  // Opened again, the field has forgotten the refusal.
  open();
  EXPECT_FALSE(PrefsSheet::isRefused(ui().ALRM_hirelh));
  cancel();
}

TEST_F(PrefsSheetTest, LimitFieldsFollowTheLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  controller->prefs->setALRM_hirelh(85.5);
  open();
  EXPECT_EQ(ui().ALRM_hirelh->text(), "85,5");
  type(ui().ALRM_hirelh, "60,25");
  EXPECT_EQ(controller->prefsCpy->ALRM_hirelh(), 60.25);
  cancel();
}

// Typed key by key and left, a limit is read in the default locale with its decimal separator
// only; any other separator, or a group separator, is refused and the limit keeps its value.
TEST_F(PrefsSheetTest, LimitFieldsTakePlainNumbersOfTheLocale) {
  struct Case {
    QLocale locale;
    const char* typed;
    double committed;
    const char* shown;
  };
  const QLocale french(QLocale::French, QLocale::France);
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  const Case cases[] = {
      {french, "99,5", 99.5, "99,5"},    {french, "99.5", 80.0, "80"},
      {french, "1 000", 80.0, "80"},     {french, "-2,25", -2.25, "-2,25"},
      {german, "99,5", 99.5, "99,5"},    {german, "99.5", 80.0, "80"},
      {german, "1.5", 80.0, "80"},       {german, "1.000,5", 80.0, "80"},
      {german, "9,5,5", 80.0, "80"},     {american, "99.5", 99.5, "99.5"},
      {american, "99,5", 80.0, "80"},    {american, "1,000", 80.0, "80"},
      {american, "1.000.5", 80.0, "80"}, {american, "12", 12.0, "12"},
  };
  const QLocale before;
  for (const Case& c : cases) {
    const QString name = c.locale.name() + " " + c.typed;
    QLocale::setDefault(c.locale);
    open();
    type(ui().ALRM_hirelh, c.typed);
    EXPECT_EQ(controller->prefsCpy->ALRM_hirelh(), c.committed) << qPrintable(name);
    EXPECT_EQ(ui().ALRM_hirelh->text(), c.shown) << qPrintable(name);
    // The interval fields take digits whatever the locale.
    type(ui().etsecond_field, "42");
    EXPECT_EQ(controller->etSeconds(), 42) << qPrintable(name);
    cancel();
    QLocale::setDefault(before);
  }
}

TEST_F(PrefsSheetTest, CommitGuardWhileRecording) {
  QList<Panels::AlertRequest> asked;
  qint64 answer = Panels::kCancelTag;
  Panels::main().setResponder([&](const Panels::Request& request) {
    if (const auto* alert = std::get_if<Panels::AlertRequest>(&request)) asked.append(*alert);
    return Panels::Answer{answer, std::nullopt, false};
  });
  const QString path = QDir(controller->myPrefsPath()).filePath("../recording.xls");
  controller->prefs->setFile_path(path);
  controller->prefs->setFile_pathBookmark("bookmark");
  controller->localVorn->setRecording(true);

  // A changed date pattern commits without asking.
  open();
  type(ui().prefs_date_fmt, "yyyy-MM-dd HH:mm:ss");
  ok();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(controller->prefs->fileDateFMT(), "yyyy-MM-dd HH:mm:ss");
  EXPECT_TRUE(controller->localVorn->recording());

  // A changed field separator asks; Cancel keeps the sheet open and recording on.
  open();
  ui().prefs_file_fsep2->click();
  ok();
  ASSERT_EQ(asked.size(), 1);
  const Panels::AlertRequest& alert = asked.first();
  EXPECT_EQ(alert.message, Localization::tr("pref_stop_alert"));
  EXPECT_EQ(alert.informativeText, Localization::tr("pref_stop_record"));
  EXPECT_EQ(alert.style, Panels::AlertStyle::Critical);
  ASSERT_EQ(alert.buttons.size(), 2);
  EXPECT_EQ(alert.buttons[0].title, Localization::tr("cancel_str"));
  EXPECT_EQ(alert.buttons[0].tag, -1000);
  EXPECT_EQ(alert.buttons[1].title, Localization::tr("continue_str"));
  EXPECT_EQ(alert.buttons[1].tag, -1002);
  EXPECT_TRUE(controller->editingPrefs);
  EXPECT_TRUE(controller->PreferencesPanel->isVisible());
  EXPECT_TRUE(controller->localVorn->recording());
  EXPECT_EQ(controller->prefs->fileFieldSEP(), "\t");
  EXPECT_EQ(controller->prefsCpy->fileFieldSEP(), ",");

  // Continue stops recording and commits.
  answer = -1002;
  ok();
  EXPECT_EQ(asked.size(), 2);
  EXPECT_FALSE(controller->localVorn->recording());
  EXPECT_FALSE(controller->editingPrefs);
  EXPECT_EQ(controller->prefs->fileFieldSEP(), ",");
  // The stopped recording stays stopped: no path, live or saved, and no bookmark.
  EXPECT_EQ(controller->prefs->file_path(), "");
  EXPECT_TRUE(controller->prefs->file_pathBookmark().isEmpty());
  const auto saved = VORNPrefs::initFromFile(controller->myPrefsPath());
  EXPECT_EQ(saved->file_path(), "");
  EXPECT_TRUE(saved->file_pathBookmark().isEmpty());
  EXPECT_EQ(saved->fileFieldSEP(), ",");
}

// At its natural size the sheet fits a 1024 × 768 screen with room for a window frame and a
// taskbar, and every label and button shows its whole text.
TEST_F(PrefsSheetTest, FitsA1024By768Screen) {
  open();
  QDialog* sheet = controller->PreferencesPanel;
  const QSize natural = sheet->sizeHint();
  EXPECT_LE(natural.width(), 1024 - 64);
  EXPECT_LE(natural.height(), 768 - 128);
  sheet->resize(natural);
  QTest::qWait(10);
  for (const QWidget* widget : sheet->findChildren<QWidget*>()) {
    if (!qobject_cast<const QLabel*>(widget) && !qobject_cast<const QAbstractButton*>(widget))
      continue;
    EXPECT_GE(widget->width(), widget->sizeHint().width()) << qPrintable(widget->objectName());
  }
  cancel();
}

// The sheet opens over the main window, its top at the top of the window's content, centred
// across it as far as the screen allows; also after the user moved it or the main window.
TEST_F(PrefsSheetTest, OpensOverTheMainWindowEveryTime) {
  QWidget* main = controller->window;
  const auto expectOverTheMainWindow = [main](const QDialog* sheet) {
    const QRect frame = sheet->frameGeometry();
    const QRect screen = main->screen()->availableGeometry();
    EXPECT_EQ(frame.top(), main->geometry().top());
    const bool centred = std::abs(frame.center().x() - main->frameGeometry().center().x()) <= 1;
    const bool atAnEdge = frame.left() == screen.left() || frame.right() == screen.right();
    EXPECT_TRUE(centred || atAnEdge) << frame.left() << " " << frame.width();
  };
  main->move(40, 30);
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  for (const QPoint& mainAt : {QPoint(40, 30), QPoint(60, 80), QPoint(60, 80)}) {
    SCOPED_TRACE(mainAt.y());
    main->move(mainAt);
    QTest::qWait(10);
    open();
    QTest::qWait(10);
    expectOverTheMainWindow(controller->PreferencesPanel);
    // The user puts it aside before closing it.
    controller->PreferencesPanel->move(300, 200);
    QTest::qWait(10);
    cancel();
  }
  main->hide();
}

TEST(WindowPlace, OverItsOwnerInsideTheScreen) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QRect screen = owner.screen()->availableGeometry();
  struct Case {
    const char* name;
    QPoint ownerAt;
    QSize frame;
    QPoint expected;  // where the screen decides; -1: not decided by the screen
    bool centred;
  };
  const Case cases[] = {
      {"centred, under the owner's title bar", QPoint(100, 100), QSize(200, 100), QPoint(-1, -1),
       true},
      {"no room to the right", QPoint(screen.right() - 250, 100), QSize(400, 100),
       QPoint(screen.right() - 400 + 1, -1), false},
      {"no room below", QPoint(100, screen.bottom() - 150), QSize(200, 300),
       QPoint(-1, screen.bottom() - 300 + 1), false},
      {"larger than the screen: its title bar stays in reach", QPoint(100, 100),
       screen.size() + QSize(50, 50), screen.topLeft(), false},
  };
  for (const Case& c : cases) {
    owner.move(c.ownerAt);
    QTest::qWait(10);
    const QRect frame = owner.frameGeometry();
    const QPoint place = WindowPlace::over(owner, c.frame);
    if (c.centred) {
      EXPECT_LE(std::abs(place.x() + c.frame.width() / 2 - frame.center().x()), 1) << c.name;
      EXPECT_EQ(place.y(), owner.geometry().top()) << c.name;
      continue;
    }
    if (c.expected.x() >= 0) {
      EXPECT_EQ(place.x(), c.expected.x()) << c.name;
    }
    if (c.expected.y() >= 0) {
      EXPECT_EQ(place.y(), c.expected.y()) << c.name;
    }
  }
}

}  // namespace
