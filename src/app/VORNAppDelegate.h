#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window/WindowDelegate.h"

#include "app/ReadingDisplay.h"
#include "app/ReadingSchedule.h"
#include "app/VORNData.h"

class QAction;
class QDialog;
class QEvent;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QRadioButton;
class QUrl;
struct Notification;
class QWidget;
class SensorExchange;
class Timer;
class VORNDevice;
class VORNPrefs;
class ZRK_XYPlotter;
namespace Ui {
class MainWindow;
class MiniWindow;
}  // namespace Ui

// The application controller. Its operations are split over several source files by concern; each
// concern declares its members in its own section below.
class VORNAppDelegate : public QObject, public WindowDelegate {
  Q_OBJECT

 public:
  explicit VORNAppDelegate(QObject* parent = nullptr);
  ~VORNAppDelegate() override;

  // Fields.
  VORNDevice* localVorn = nullptr;
  VORNPrefs* prefs = nullptr;

  // Windows, display, reading loop, start-up and termination.

  // Reacts to an assignment of an observed property, by its full key path ("localVorn.connected",
  // "localVorn.recording", "localVorn.paused", "self.etHours", "self.etMinutes", "self.etSeconds").
  void observeValueForKeyPath(const QString& keyPath, const QVariant& oldValue);

  // Fields in their order; localVorn and prefs stand above. The interface owns the windows.
  QMainWindow* window = nullptr;
  QWidget* miniWindow = nullptr;
  // Open plot windows by plot identifier, their only owner.
  std::map<QString, std::unique_ptr<ZRK_XYPlotter>> plots;
  // The repeating reading timer; set exactly while reading runs.
  std::unique_ptr<Timer> VORNTimer;
  // The pending start-up delay (the operation of the same name makes it).
  std::unique_ptr<Timer> m_StartupVORNTimer;
  // The mini window stands in for the main window.
  bool showMini = false;
  // The working copy that the preferences sheet edits.
  VORNPrefs* prefsCpy = nullptr;
  QLabel* stat_field = nullptr;
  QLineEdit* tempc_field = nullptr;
  QLineEdit* tempf_field = nullptr;
  QLineEdit* rh_field = nullptr;
  QLineEdit* dpc_field = nullptr;
  QLineEdit* dpf_field = nullptr;
  QLineEdit* date_field = nullptr;
  QLabel* file_stat_field = nullptr;
  QLabel* temp_field = nullptr;
  QLabel* dpt_field = nullptr;
  QLabel* temp_field_s = nullptr;
  QLabel* dpt_field_s = nullptr;
  QLabel* rhm_field = nullptr;
  QPushButton* mini_btn = nullptr;
  QPushButton* calc_btn = nullptr;
  QPushButton* file_record_btn = nullptr;
  QPushButton* file_pause_play_btn = nullptr;
  QPushButton* file_stop_btn = nullptr;
  QPushButton* file_plot_btn = nullptr;
  QPushButton* start_stop_btn = nullptr;
  QPushButton* read_timing_btn = nullptr;
  QPushButton* show_prefs_btn = nullptr;
  QPushButton* show_mini_btn = nullptr;
  QAction* reset_menu = nullptr;
  QAction* startFile_menu = nullptr;
  QAction* playPause_menu = nullptr;
  QAction* stopFile_menu = nullptr;
  QAction* plotCurrentFile_menu = nullptr;
  QAction* plotPreviousFile_menu = nullptr;
  QAction* closePlotMenu = nullptr;
  QAction* exportPlotMenu = nullptr;
  // The Preferences and Mini Window commands of the menu bar.
  QAction* prefs_menu = nullptr;
  QAction* mini_menu = nullptr;
  // The preferences sheet and its outlets, filled when the sheet is loaded.
  QDialog* PreferencesPanel = nullptr;
  // The preferences sheet is up; every scripting command then answers false.
  bool editingPrefs = false;
  // The reading interval's parts as the preferences sheet shows them; observed (valueChanged).
  qint64 etHours() const { return m_etHours; }
  void setEtHours(qint64 value);
  qint64 etMinutes() const { return m_etMinutes; }
  void setEtMinutes(qint64 value);
  qint64 etSeconds() const { return m_etSeconds; }
  void setEtSeconds(qint64 value);
  QLabel* duration_field = nullptr;
  QLineEdit* prefs_name_field = nullptr;
  QRadioButton* prefs_disp_degc = nullptr;
  QRadioButton* prefs_disp_degf = nullptr;
  QLineEdit* prefs_date_fmt = nullptr;
  QLabel* prefs_date_exmpl = nullptr;
  QLabel* hit = nullptr;
  QLabel* lot = nullptr;
  QLabel* hidp = nullptr;
  QLabel* lodp = nullptr;
  QLineEdit* ALRM_name_field = nullptr;
  QLineEdit* ALRM_email_field = nullptr;
  QRadioButton* prefs_file_fsep1 = nullptr;
  QRadioButton* prefs_file_fsep2 = nullptr;
  QRadioButton* prefs_file_rsep1 = nullptr;
  QRadioButton* prefs_file_rsep2 = nullptr;
  QRadioButton* prefs_file_rsep3 = nullptr;

  // False while the mini window stands in for the main window.
  bool applicationShouldTerminateAfterLastWindowClosed() const;
  // The mini window replaces the main window.
  void showMiniWindow(QObject* sender = nullptr);
  // The main window replaces the mini window.
  void showMainWindow(QObject* sender = nullptr);
  // The main window closes: it keeps its place for when it is shown again.
  bool windowShouldClose(QWidget* w) override;
  // Shows the mini window dressed in black, floating when the preferences say so.
  void initMiniWindow();
  void dismissMiniWindow();
  // Enables controls and menu items from the device's connected, recording and paused.
  void resetGUI();
  // Disables the main controls during the start-up delay and a reset.
  void disableGUI();
  // Shows the reading in both windows, coloured by whether reading runs.
  void displayValues(const VORNData& reading);
  // Colours the value fields in the palette.
  void ColorDisplayFields(const ReadingDisplay::Palette& palette, const VORNData& reading);
  // Finds the bundle PNG whose base name is `name` (exactly) in the sub-folder (none: the top);
  // on a match stores its path in `fullpath` and answers true.
  bool badgeFilePath(const QString& name, const std::optional<QString>& folderName,
                     QString& fullpath) const;

  // Reading runs: the reading timer is set.
  bool VORNTimerStarted() const;
  // The Start/Stop toggle.
  void StartVORNTimer(QObject* sender = nullptr);
  void StopVORNTimer(QObject* sender = nullptr);
  // Stops reading if it ran; answers whether it ran.
  bool PauseVORNTimer();
  // Starts reading through the start-up delay when `ran`.
  void ResumeVORNTimer(bool ran);
  // A running reading restarts through the start-up delay (so a new interval takes effect).
  void RestartVORNTimer();
  // Disables the main controls and starts the 4-second start-up delay.
  void StartupVORNTimer(QObject* sender = nullptr);
  // The start-up delay's length; tests and the harness that only wait it out shorten it.
  void setStartupDelay(double seconds);
  double startupDelay() const;
  // The start-up delay ended: controls and status refreshed, reading started unless it runs.
  void StartupVORNTimerFire();
  // One tick of reading: a reading of a connected sensor, recorded unless recording is paused.
  void VORNTimerFire();
  // One reading; a failed one resets the sensor. Only calc_btn as sender appends a line.
  void ReadVORN(QObject* sender = nullptr);
  // Resets the sensor; a running reading resumes through the start-up delay when it succeeds.
  void ResetVORN(QObject* sender = nullptr);
  // The interval from the sheet's parts, at least 5 seconds.
  void setReadIntervalFromTime(qint64 h, qint64 m, qint64 s);
  // The interval in seconds, no lower limit; restarts a running reading when checkStarted.
  void setReadIntervalFromTime(double seconds, bool checkStarted);
  // The seconds of an interval's parts, whole-number products in 64 bits, the sums in double.
  static double intervalSeconds(qint64 h, qint64 m, qint64 s);
  // Splits the rounded interval into hours, minutes and seconds; answers the total seconds.
  qint64 ReadIntervalAsTime(qint64& h, qint64& m, qint64& s) const;
  // The interval of etHours, etMinutes, etSeconds (at least 5 seconds) as display text.
  QString DisplayStringForInterval() const;
  // The last reading that completed without error, as the window shows it; none before the first.
  const std::optional<VORNData>& lastCompleteReading() const { return m_lastCompleteReading; }

  // The preferences file: "Preferences/MacVORN_preferences.plist" in the user's library folder.
  QString myPrefsPath() const;
  bool preferencesExists() const;
  void awakeFromNib() {}
  // Start-up: preferences, device object, discovery, controls, resumed recording.
  void applicationDidFinishLaunching();
  // Termination: saves the preferences, closes the sensor and the plots. Runs once.
  void applicationWillTerminate();

  // Plot commands.

  // Plots the recording file while recording runs.
  void PlotCurrentFile(QObject* sender = nullptr);
  // Plots a file chosen in an open panel.
  void PlotPreviousFile(QObject* sender = nullptr);
  // Asks the key window to close as its close button would.
  void CloseWindow(QObject* sender = nullptr);
  // Exports the key plot window's chart as a PNG file chosen in a save panel.
  void exportPlotToPNG(QObject* sender = nullptr);
  // Closes the plot stored under the identifier; false when there is none.
  bool ClosePlot(const QString& identifier);
  // Titles and enables the close-plot and export-plot items after the window (none: plain).
  void adjustWindowMenus(QWidget* w);
  // Whether some plot in the table has the window.
  bool windowIsPlot(QWidget* w) const;
  // The plot in the table that has the window, or none.
  ZRK_XYPlotter* plotFromWindow(QWidget* w) const;
  // The window's title; "" for none.
  QString windowName(QWidget* w) const;
  // Observers of the plot windows' notifications.
  void plotWindowMadeKey(const Notification& notification);
  void plotWindowResignedKey(const Notification& notification);
  void plotWasClosed(const Notification& notification);
  // The main window became key: the items go back to their plain titles.
  void windowDidBecomeKey(QWidget* w) override;

  // Device discovery and exchanges; the exchange itself is the SensorExchange.

  // Starts discovery of the sensor on the HID backend and observes the six key paths.
  void VORNDeviceInit();
  // One reading (temperature, then humidity); the outcome is left in the reading's readerror.
  void ReadVORNAsynch();
  // One reset of the sensor; the outcome is left in the reading's readerror.
  void ResetVORNAsynch();
  // The device shows "ProductID" 1872 and "VendorID" 3184.
  static bool DeviceIsLegit(class HidDevice* device);
  // HID manager callbacks; the context is the VORNDevice.
  static void Handle_DeviceMatchingCallback(void* context, int status, class HidManager* sender,
                                            class HidDevice* device);
  static void Handle_DeviceRemovalCallback(void* context, int status, class HidManager* sender,
                                           class HidDevice* device);
  // The backend VORNDeviceInit discovers on, taken over; hidraw when none is set. Tests and the
  // harness pass a SimulatedSensor.
  void setHidBackend(std::unique_ptr<class HidBackend> backend);
  // Length of each of the 100 slices of an exchange's wait (0.1 s); tests shorten it.
  void setExchangeSlice(double seconds);
  SensorExchange& exchange() { return *m_exchange; }

 private:
  std::unique_ptr<SensorExchange> m_exchange;

 public:
  // Recording.

  // Writes the header line as the whole recording file; answers whether it was written.
  bool writeFileHeader();
  // Appends the current reading's line to the recording file; answers whether it was written.
  bool writeDataToFile();
  // Record: asks for the file and starts recording into it (or ends a running recording).
  void RecordToFile(QObject* sender = nullptr);
  void TogglePlayPause(QObject* sender = nullptr);
  void StopRecording(QObject* sender = nullptr);
  // Where Record's save panel opens: the folder of the current or the last recording file, else
  // the user's Documents folder, else home; only folders that exist count.
  QString recordingFolder() const;

 private:
  // Keeps the folder of the current recording file for the next Record.
  void rememberRecordingFolder();
  QString m_lastRecordingFolder;

 public:
  // Preferences sheet.

  // The Preferences command: opens the sheet on the main window.
  void ShowPrefsPanel(QObject* sender = nullptr);
  // What show_prefs_btn and prefs_menu are connected to (the same as ShowPrefsPanel).
  void showPrefsSheet(QObject* sender = nullptr) { ShowPrefsPanel(sender); }
  // Fill the working copy and the controls at opening.
  void initPrefsPanel();
  void setUnboundPrefs();
  void setFileRecordSepRadio();
  void setFileFieldSepRadio();
  // Copies the unbound controls (names, address, date pattern) into the working copy.
  void getUnboundPrefs();
  // Separator radio actions: the sender's separator goes into the working copy.
  void ClickRecordSep(QObject* sender);
  void ClickFieldSep(QObject* sender);
  // After a unit change: converts the working copy's limits; sets the unit marks.
  void ClickUnitsBtn(QObject* sender = nullptr);
  // The date-pattern pop-up (tag 27): puts the chosen item's pattern into prefs_date_fmt.
  void clickedPDatePopUp(QObject* sender);
  // The pattern of a pop-up item; the factory pattern for 0, 1 and any index above 10.
  static QString getDateStylePopupFormat(qint64 index);
  // The user changed the text of a sheet field (`object`): refreshes the date example.
  void controlTextDidChange(QObject* object);
  // The current time in the field's pattern into the example; an empty pattern leaves it.
  void displayExampleFormattedDate(QLineEdit* patternField, QLabel* exampleField);
  // The date as text in the pattern.
  static QString calculateDateString(const QDateTime& date, const QString& pattern);
  // A bound interval field was emptied: "etHours", "etMinutes" become 0, "etSeconds" 5.
  void setNilValueForKey(const QString& key);
  // Whether the commit may go on; asks to stop recording when columns or separators change.
  bool CheckRecordingState();
  // OK (tag 1) commits and ends the sheet; Cancel ends it.
  void DismissPrefsPanel(QObject* sender);
  // The sheet has ended: reading resumes when it ran at opening. Return code and context unused.
  void didEndPrefsPanel(QDialog* sheet, int returnCode, void* contextInfo);
  // The sheet's dialog, made at the first opening (none before).
  class PrefsSheet* prefsSheet() const {
    return m_prefsSheet;
  }
  // Puts the live interval into etHours, etMinutes, etSeconds (and so into duration_field).
  void showLiveInterval();

 private:
  void loadPrefsSheet();
  // Puts the sheet over the main window, as a sheet stands, wherever it stood before.
  void placePrefsPanel();
  class PrefsSheet* m_prefsSheet = nullptr;

 public:
  // Scripting support.

  // Offers the scripting commands on the session bus as org.vorn.Sensor. Start-up calls it once,
  // after the preferences and the device object exist. Without a session bus, or with the name
  // owned by another instance, it logs why and answers false; the application runs on without.
  bool startScripting();
  // The scripting service while it is offered, else none; a child of the controller.
  class ScriptingService* scriptingService = nullptr;

 signals:
  // Emitted after every assignment of an observed property ("etHours", "etMinutes", "etSeconds").
  void valueChanged(const QString& key, const QVariant& oldValue);

  // Windows, display, reading loop, start-up and termination (private).
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadInterface();
  void connectCommands();
  // The plot commands' shared steps: a new plot of the file, put in the table.
  void openPlot(const QUrl& location);
  // The application's commands in the plot window's menu bar: Plot File…, the close-plot and
  // export-plot items, Quit, and the Window menu.
  void addPlotMenus(ZRK_XYPlotter& plot);
  // Start-up: observers of the three plot-window notifications.
  void registerPlotObservers();
  // Termination: every open plot closed.
  void closeAllPlots();
  // The closed plots still waiting for deleteLater go now.
  void deleteClosingPlots();
  // Plots removed from the table and left to deleteLater, as their close has not returned yet.
  std::vector<QPointer<ZRK_XYPlotter>> m_closingPlots;
  void assignInterval(qint64& field, qint64 value, QLatin1String key);
  // The pause/resume button shows "buttonsPlay" while paused, else "buttonsPause".
  void updatePauseImage();

  // Where the frames of the main and the mini window stood when they were last put away.
  std::optional<QPoint> m_windowPlace;
  std::optional<QPoint> m_miniWindowPlace;
  std::unique_ptr<QMainWindow> m_window;
  std::unique_ptr<QWidget> m_miniWindow;
  std::unique_ptr<Ui::MainWindow> m_mainUi;
  std::unique_ptr<Ui::MiniWindow> m_miniUi;
  qint64 m_etHours = 0;
  qint64 m_etMinutes = 0;
  qint64 m_etSeconds = 0;
  // The reading loop's arithmetic and the start-up delay's length.
  ReadingSchedule m_schedule;
  std::optional<VORNData> m_lastCompleteReading;
  bool m_terminated = false;
};
