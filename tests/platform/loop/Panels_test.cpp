/*
 * Checks the alert, save, open and print panels in two ways: answered by a responder that stands
 * in for the user, and as real Qt dialogs driven by clicks and keys. With a responder set, a
 * request goes to it and its answer becomes the panel's result. Without one, the call blocks in
 * the dialog's own event loop, so whatever is to act on the dialog must be queued before the panel
 * is run. The last test checks that the run loop's timers wait while an alert is up.
 */
#include "platform/loop/Panels.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "platform/loop/NameOnlyFileIconProvider.h"
#include "platform/loop/RunLoop.h"
#include "platform/loop/Timer.h"

namespace {

using Request = Panels::Request;
using Answer = Panels::Answer;

class PanelsTest : public ::testing::Test {
 protected:
  // The panels object is shared between tests. A responder left in it would answer in place of the
  // real dialogs of later tests, through references to locals that no longer exist.
  void TearDown() override { Panels::main().setResponder({}); }
};

Panels::AlertRequest twoButtons() {
  return {"Stop recording?",
          "The layout changes.",
          Panels::AlertStyle::Critical,
          {{"Cancel", -1000}, {"Continue", -1002}}};
}

TEST_F(PanelsTest, ResponderAnswersAlertWithWhatWouldBeShown) {
  std::optional<Panels::AlertRequest> seen;
  bool modalInside = false;
  Panels::main().setResponder([&](const Request& request) {
    // The modal state is read inside the responder because it holds only while the alert is being
    // answered; after runAlert returns it must be off again.
    modalInside = RunLoop::main().isModal();
    if (auto alert = std::get_if<Panels::AlertRequest>(&request)) seen = *alert;
    return Answer::ofTag(-1002);
  });
  EXPECT_EQ(Panels::main().runAlert(twoButtons()), -1002);
  EXPECT_TRUE(modalInside);
  EXPECT_FALSE(RunLoop::main().isModal());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->message, "Stop recording?");
  EXPECT_EQ(seen->informativeText, "The layout changes.");
  EXPECT_EQ(seen->style, Panels::AlertStyle::Critical);
  ASSERT_EQ(seen->buttons.size(), 2);
  EXPECT_EQ(seen->buttons[0].title, "Cancel");
  EXPECT_EQ(seen->buttons[0].tag, -1000);
  EXPECT_EQ(seen->buttons[1].title, "Continue");
  EXPECT_EQ(seen->buttons[1].tag, -1002);
}

TEST_F(PanelsTest, SavePanelAddsTheFirstAllowedTypeToABareName) {
  const Panels::SavePanelRequest request{.title = "Save",
                                         .prompt = "Save",
                                         .message = "Choose a file",
                                         .nameFieldLabel = "Save As:",
                                         .defaultName = "Recording",
                                         .allowedTypes = {"xls", "txt"},
                                         .extensionHidden = false,
                                         .directory = "/tmp"};
  // The responder holds this by reference, so one responder serves all the cases below, each of
  // which sets the answer before running the panel.
  std::optional<QString> answer;
  std::optional<Panels::SavePanelRequest> seen;
  Panels::main().setResponder([&](const Request& r) {
    if (auto save = std::get_if<Panels::SavePanelRequest>(&r)) seen = *save;
    return Answer::ofPath(answer);
  });
  // A bare name gets the first allowed type, so a becomes a.xls. An allowed ending is kept
  // whatever its case, as with a.XLS. An ending that is not allowed counts as part of the name, so
  // a.csv becomes a.csv.xls. An empty path means the same as a cancelled panel: no result.
  const struct {
    std::optional<QString> chosen;
    std::optional<QString> result;
  } cases[] = {
      {"/tmp/a", "/tmp/a.xls"},         {"/tmp/a.txt", "/tmp/a.txt"}, {"/tmp/a.XLS", "/tmp/a.XLS"},
      {"/tmp/a.csv", "/tmp/a.csv.xls"}, {std::nullopt, std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) {
    answer = c.chosen;
    EXPECT_EQ(Panels::main().runSavePanel(request), c.result)
        << c.chosen.value_or("none").toStdString();
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->allowedTypes, (QStringList{"xls", "txt"}));
  EXPECT_EQ(seen->nameFieldLabel, "Save As:");
  EXPECT_EQ(seen->defaultName, "Recording");
}

TEST_F(PanelsTest, OpenAndPrintPanelsThroughTheResponder) {
  QPrinter printer(QPrinter::ScreenResolution);
  QPrinter* seenPrinter = nullptr;
  Panels::main().setResponder([&](const Request& r) {
    if (auto print = std::get_if<Panels::PrintPanelRequest>(&r)) {
      seenPrinter = print->printer;
      return Answer::ofAccepted(true);
    }
    if (std::holds_alternative<Panels::OpenPanelRequest>(r)) return Answer::ofPath("/tmp/data.txt");
    return Answer{};
  });
  EXPECT_EQ(Panels::main().runOpenPanel({}), QString("/tmp/data.txt"));
  EXPECT_TRUE(Panels::main().runPrintPanel(printer));
  EXPECT_EQ(seenPrinter, &printer);
  // An empty answer stands for a cancelled panel: no path from the open panel, false from the
  // print panel.
  Panels::main().setResponder([](const Request&) { return Answer{}; });
  EXPECT_EQ(Panels::main().runOpenPanel({}), std::nullopt);
  EXPECT_FALSE(Panels::main().runPrintPanel(printer));
}

// The real dialog, driven as a person would: by its buttons and keys.
QMessageBox* activeBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

template <typename Action>
void whenShown(Action action) {
  // The zero timer fires once the dialog's event loop runs, which is why this is called before
  // runAlert. Actions may capture the test's locals by reference, since runAlert does not return
  // until the box is closed.
  QTimer::singleShot(0, [action] {
    QMessageBox* box = activeBox();
    if (!box) return;
    action(box);
  });
}

// Compares the whole text as shown, including any ampersand, and gives null when no button has
// that title.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& title) {
  for (QAbstractButton* button : box->buttons())
    if (button->text() == title) return button;
  return nullptr;
}

TEST_F(PanelsTest, RealAlertAnswersThePressedButtonsTag) {
  QStringList titles;
  whenShown([&](QMessageBox* box) {
    for (QAbstractButton* button : box->buttons()) titles << button->text();
    buttonTitled(box, "C")->click();
  });
  EXPECT_EQ(Panels::main().runAlert({"m", "i", Panels::AlertStyle::Warning, {{"A", 1}, {"C", 3}}}),
            3);
  EXPECT_TRUE(titles.contains("A") && titles.contains("C"));

  whenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_EQ(Panels::main().runAlert(twoButtons()), -1000) << "the first button is the default";

  whenShown([](QMessageBox* box) { buttonTitled(box, "Continue")->click(); });
  EXPECT_EQ(Panels::main().runAlert(twoButtons()), -1002);

  // Here Cancel comes second, so an answer of -1000 shows that Escape does not simply pick the
  // first button.
  whenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(Panels::main().runAlert(
                {"m", "i", Panels::AlertStyle::Critical, {{"Continue", -1002}, {"Cancel", -1000}}}),
            -1000);

  // A lone button answers Escape and the window's close too.
  whenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(Panels::main().runAlert({"m", "i", Panels::AlertStyle::Critical, {{"OK", 0}}}), 0);
  // The tag is 7 rather than 0, so the answer must come from the button and cannot be a plain
  // zero.
  whenShown([](QMessageBox* box) { box->close(); });
  EXPECT_EQ(Panels::main().runAlert({"m", "i", Panels::AlertStyle::Critical, {{"OK", 7}}}), 7);
}

TEST_F(PanelsTest, RealAlertShowsButtonsInTheCallersOrderWithTitlesAsTheyStand) {
  QStringList leftToRight;
  QKeySequence shortcut;
  whenShown([&](QMessageBox* box) {
    QList<QAbstractButton*> buttons = box->buttons();
    // The box may list its buttons in another order than they appear on screen, so they are sorted
    // by horizontal position.
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    for (QAbstractButton* button : buttons) leftToRight << button->text();
    QAbstractButton* amp = buttons.last();
    // The shortcut is copied before the click, since the button may be gone once runAlert has
    // returned.
    shortcut = amp->shortcut();
    amp->click();
  });
  const qint64 tag = Panels::main().runAlert({"m",
                                              "i",
                                              Panels::AlertStyle::Informational,
                                              {{"Cancel", -1000}, {"", 5}, {"Save &Close", 9}}});
  EXPECT_EQ(tag, 9);
  ASSERT_EQ(leftToRight.size(), 3);
  EXPECT_EQ(leftToRight[0], "Cancel");
  // A button with an empty title keeps its place in the middle instead of being dropped or given a
  // stock text.
  EXPECT_EQ(leftToRight[1], "");
  // Shown as given: no letter of it becomes a keyboard shortcut.
  EXPECT_TRUE(shortcut.isEmpty()) << shortcut.toString().toStdString();
}

// Both file panels are Qt's own dialog, whose file list judges each file by its name alone, so
// that no listed file is opened (a FIFO would block the main thread there).
TEST_F(PanelsTest, RealFilePanelsListFilesByNameAlone) {
  struct Seen {
    bool shown = false;
    bool qtsOwn = false;
    bool byName = false;
    QString directory;
    QString title;
  };
  // Fills the given record from inside the dialog, then cancels it. The record is held by
  // reference and must outlive the panel call. If no file dialog is up, it keeps its defaults and
  // the check of shown fails.
  const auto inspectAndCancel = [](Seen& seen) {
    QTimer::singleShot(0, [&seen] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = {true, dialog->testOption(QFileDialog::DontUseNativeDialog),
              dynamic_cast<NameOnlyFileIconProvider*>(dialog->iconProvider()) != nullptr,
              dialog->directory().path(), dialog->windowTitle()};
      dialog->reject();
    });
  };
  const QString folder = QDir::tempPath();
  Panels::SavePanelRequest saveRequest;
  saveRequest.title = "Export";
  saveRequest.message = "Choose a file";
  saveRequest.allowedTypes = {"png"};
  saveRequest.directory = folder;
  Seen save;
  inspectAndCancel(save);
  EXPECT_EQ(Panels::main().runSavePanel(saveRequest), std::nullopt);
  Seen open;
  inspectAndCancel(open);
  EXPECT_EQ(Panels::main().runOpenPanel({.allowedTypes = {}, .directory = folder}), std::nullopt);
  for (const Seen* seen : {&save, &open}) {
    ASSERT_TRUE(seen->shown);
    EXPECT_TRUE(seen->qtsOwn);
    EXPECT_TRUE(seen->byName);
    EXPECT_EQ(seen->directory, folder);
  }
  // The save panel's title and message share the window title, joined by a dash.
  EXPECT_EQ(save.title, "Export – Choose a file");
}

TEST_F(PanelsTest, TimersWaitWhileARealAlertIsUp) {
  int fired = 0;
  auto timer = Timer::scheduledTimer(0.01, false, [&] { ++fired; });
  // Starts at -1 so that a check that never ran cannot pass for a timer that did not fire.
  int firedWhileShown = -1;
  // Looks 200 ms in, long after the 10 ms timer fell due, so a count of 0 means it was held back.
  // This Qt timer itself still runs inside the dialog.
  QTimer::singleShot(200, [&] {
    firedWhileShown = fired;
    if (QMessageBox* box = activeBox()) buttonTitled(box, "OK")->click();
  });
  EXPECT_EQ(Panels::main().runAlert({"m", "i", Panels::AlertStyle::Critical, {{"OK", 0}}}), 0);
  EXPECT_EQ(firedWhileShown, 0);
  // Once the alert is closed, running the loop for 50 ms lets the overdue timer fire, once, as it
  // does not repeat.
  RunLoop::main().runDefaultMode(0.05);
  EXPECT_EQ(fired, 1);
}

}  // namespace
