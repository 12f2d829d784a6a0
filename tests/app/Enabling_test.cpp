/*
 * Checks which controls of the main window are enabled, and what the file status and pause item
 * say, for each device state. The first test walks a table of states and calls disableGUI and
 * resetGUI itself. The others change the device or the recording file and look at what the
 * controller makes of it. Texts are compared through their localization keys.
 */
#include <QAction>
#include <QMainWindow>

#include "ControllerFixture.h"

namespace {

// The item is looked up by object name among the window's children, while the other controls are
// reached as controller members.
class Enabling : public ControllerFixture {
 protected:
  // Window → Mini Window.
  QAction* miniMenu() const { return controller->window->findChild<QAction*>("mini_menu"); }
};

// The controls of the enabling table, in the order of the expectations below.
struct Expected {
  // Names the row in failure messages.
  const char* state;
  // The device flags set before the controls are refreshed; the rest of the row is what must
  // follow from them.
  bool connected, recording, paused;
  // reset, startFile, playPause, stopFile, plotCurrent, stat, record, pausePlay, stop, plot,
  // startStop, prefs, mini, prefs menu, interval's Change…, mini menu
  bool enabled[16];
  // A localization key, like the title below; both go through tr() before they are compared.
  const char* fileStatus;
  const char* playPauseTitle;
};

TEST_F(Enabling, ControlsFollowTheDeviceState) {
  storePrefs([](VORNPrefs&) {});
  launch();
  // Reset, the status field and start/stop follow the connection. Pausing, stopping and plotting
  // the file follow recording, even while disconnected. Starting a file needs a connection and no
  // recording. Paused enables nothing: it turns the pause title into resume, and changes the file
  // status only while recording is on. The last five controls stay enabled in every row.
  const Expected table[] = {
      {"disconnected",
       false,
       false,
       false,
       {false, false, false, false, false, false, false, false, false, false, false, true, true,
        true, true, true},
       "file_not_recording",
       "menu_status_pause"},
      {"connected",
       true,
       false,
       false,
       {true, true, false, false, false, true, true, false, false, false, true, true, true, true,
        true, true},
       "file_not_recording",
       "menu_status_pause"},
      {"recording",
       true,
       true,
       false,
       {true, false, true, true, true, true, false, true, true, true, true, true, true, true, true,
        true},
       "file_recording",
       "menu_status_pause"},
      {"paused",
       true,
       true,
       true,
       {true, false, true, true, true, true, false, true, true, true, true, true, true, true, true,
        true},
       "file_paused",
       "menu_status_resume"},
      {"recording while disconnected",
       false,
       true,
       false,
       {false, false, true, true, true, false, false, true, true, true, false, true, true, true,
        true, true},
       "file_recording",
       "menu_status_pause"},
      {"paused while not recording",
       true,
       false,
       true,
       {true, true, false, false, false, true, true, false, false, false, true, true, true, true,
        true, true},
       "file_not_recording",
       "menu_status_resume"},
  };
  VORNAppDelegate& c = *controller;
  for (const Expected& row : table) {
    SCOPED_TRACE(row.state);
    // Set quietly so only resetGUI decides, whatever the observers did before.
    vorn().blockSignals(true);
    // All three flags are written for each row, so nothing carries over from the row before.
    vorn().setConnected(row.connected);
    vorn().setRecording(row.recording);
    vorn().setPaused(row.paused);
    vorn().blockSignals(false);
    // Switches the main controls off first, so that one left on by the previous row cannot pass
    // for one that resetGUI enabled.
    c.disableGUI();
    c.resetGUI();
    // Must keep the order of Expected::enabled, since the two arrays are compared by index. A
    // failure at "control 10", for example, is the start/stop button.
    const bool actual[16] = {
        c.reset_menu->isEnabled(),           c.startFile_menu->isEnabled(),
        c.playPause_menu->isEnabled(),       c.stopFile_menu->isEnabled(),
        c.plotCurrentFile_menu->isEnabled(), c.stat_field->isEnabled(),
        c.file_record_btn->isEnabled(),      c.file_pause_play_btn->isEnabled(),
        c.file_stop_btn->isEnabled(),        c.file_plot_btn->isEnabled(),
        c.start_stop_btn->isEnabled(),       c.show_prefs_btn->isEnabled(),
        c.show_mini_btn->isEnabled(),        c.prefs_menu->isEnabled(),
        c.read_timing_btn->isEnabled(),      miniMenu()->isEnabled()};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual[i], row.enabled[i]) << "control " << i;
    EXPECT_EQ(c.file_stat_field->text(), tr(row.fileStatus));
    EXPECT_EQ(c.playPause_menu->text(), tr(row.playPauseTitle));
  }
}

TEST_F(Enabling, DisableGuiTouchesOnlyTheMainControls) {
  launchConnected();
  VORNAppDelegate& c = *controller;
  vorn().setRecording(true);
  // Switched off by hand, so the check below shows that disableGUI turns this field on rather than
  // leaving it as it was.
  c.stat_field->setEnabled(false);
  c.disableGUI();
  EXPECT_FALSE(c.reset_menu->isEnabled());
  EXPECT_FALSE(c.file_record_btn->isEnabled());
  EXPECT_FALSE(c.start_stop_btn->isEnabled());
  EXPECT_FALSE(c.show_prefs_btn->isEnabled());
  EXPECT_FALSE(c.show_mini_btn->isEnabled());
  // The sheet cannot be opened another way while its button says no.
  EXPECT_FALSE(c.prefs_menu->isEnabled());
  EXPECT_FALSE(c.read_timing_btn->isEnabled());
  EXPECT_FALSE(miniMenu()->isEnabled());
  EXPECT_TRUE(c.stat_field->isEnabled());
  // Unchanged.
  EXPECT_TRUE(c.playPause_menu->isEnabled());
  // These are on because recording is on; disableGUI must not take away the means to stop or plot
  // a running recording.
  EXPECT_TRUE(c.file_stop_btn->isEnabled());
  EXPECT_TRUE(c.file_plot_btn->isEnabled());
}

TEST_F(Enabling, ObservedChangesRefreshTheControls) {
  launchConnected();
  VORNAppDelegate& c = *controller;
  EXPECT_EQ(c.stat_field->text(), tr("vorn_connected"));
  EXPECT_TRUE(c.start_stop_btn->isEnabled());
  EXPECT_TRUE(c.reset_menu->isEnabled());
  EXPECT_EQ(sent(0x00), 0);  // no reading without startOnConnect

  // No resetGUI call here or below: the device's change signals alone must bring the controls up
  // to date.
  vorn().setRecording(true);
  EXPECT_TRUE(c.file_stop_btn->isEnabled());
  EXPECT_FALSE(c.file_record_btn->isEnabled());
  vorn().setPaused(true);
  EXPECT_EQ(c.file_stat_field->text(), tr("file_paused"));
  EXPECT_EQ(c.playPause_menu->text(), tr("menu_status_resume"));
}

TEST_F(Enabling, WriteFailureIsShownUntilALineIsWritten) {
  launchConnected();
  const QString path = startRecordingFile();
  // With the recording file gone, the next reading has nowhere to write its line, and the status
  // turns to the error although recording is still on.
  ASSERT_TRUE(QFile::remove(path));
  controller->ReadVORN(controller->calc_btn);
  EXPECT_EQ(controller->file_stat_field->text(), tr("file_write_error"));
  // A successful write is enough to clear the error; the recording state itself has not changed.
  controller->writeFileHeader();
  EXPECT_EQ(controller->file_stat_field->text(), tr("file_recording"));
}

}  // namespace
