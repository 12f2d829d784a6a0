/*
 * Answers alerts in two ways: through the real modal QMessageBox, whose button a queued timer
 * clicks from inside the running alert, and through a responder on the shared Panels object, which
 * gets the request as data and returns a tag. The rest checks how a button is resized,
 * free-standing and in a layout, and which modifiers count as Shift. The responder is shared
 * state, so the test that installs one clears it again before it ends.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ext/Alerts.h"
#include "platform/loop/Panels.h"

namespace {

using KTStrLib::myShowAlert;

// Presses the button titled `title` of the next alert once it is up.
void pressWhenShown(const QString& title, QStringList* shownTitles) {
  // Queued before the alert opens, because myShowAlert returns only once the box is answered; the
  // zero-delay callback then runs from the box's own event loop. The lambda copies the title but
  // only the pointer to the list, so the list has to live until the alert returns.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QAbstractButton* target = nullptr;
    for (QAbstractButton* button : box->buttons()) {
      shownTitles->append(button->text());
      if (button->text() == title) target = button;
    }
    ASSERT_NE(target, nullptr);
    target->click();
  });
}

TEST(Alerts, ThirdButtonStandsSecondWhenTheSecondIsNone) {
  QStringList titles;
  pressWhenShown("C", &titles);
  // Tags belong to the title slots, not to the places on screen: C is shown second here yet
  // answers 3, the tag of the third slot.
  EXPECT_EQ(
      myShowAlert("Message", "Info", KTStrLib::kAlertCritical, "A", std::nullopt, "C", 1, 2, 3), 3);
  EXPECT_EQ(titles, (QStringList{"A", "C"}));
}

TEST(Alerts, ALoneOkButtonAnswersItsTag) {
  QStringList titles;
  pressWhenShown("OK", &titles);
  EXPECT_EQ(myShowAlert("Message", "Info", KTStrLib::kAlertWarning, "OK", std::nullopt,
                        std::nullopt, 0, 0, 0),
            0);
  EXPECT_EQ(titles, QStringList{"OK"});
}

TEST(Alerts, RequestCarriesTextsStyleAndTaggedButtonsInOrder) {
  std::vector<Panels::AlertRequest> seen;
  Panels::main().setResponder([&](const Panels::Request& request) {
    // std::get throws for a request of another kind, so the test also fails if an alert asks for
    // something else.
    seen.push_back(std::get<Panels::AlertRequest>(request));
    Panels::Answer answer;
    // Answers with the last button's tag: -1000 for the first call, 6 for the second.
    answer.tag = seen.back().buttons.back().tag;
    return answer;
  });
  // Two buttons with the same tag: either answers it.
  EXPECT_EQ(myShowAlert("M", "I", KTStrLib::kAlertCritical, "Cancel", QString("Continue"),
                        std::nullopt, -1000, -1000, 7),
            -1000);
  EXPECT_EQ(myShowAlert("M", "I", KTStrLib::kAlertCritical, "", QString(""), QString("Z"), 4, 5, 6),
            6);
  myShowAlert("One", "Button", "Fine");
  // The responder holds a reference to the local `seen`, so it has to go before this test returns.
  Panels::main().setResponder({});

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, "M");
  EXPECT_EQ(seen[0].informativeText, "I");
  EXPECT_EQ(seen[0].style, Panels::AlertStyle::Critical);
  ASSERT_EQ(seen[0].buttons.size(), 2);
  EXPECT_EQ(seen[0].buttons[0].title, "Cancel");
  EXPECT_EQ(seen[0].buttons[1].title, "Continue");
  // Empty titles still add buttons.
  ASSERT_EQ(seen[1].buttons.size(), 3);
  EXPECT_EQ(seen[1].buttons[1].tag, 5);
  EXPECT_EQ(seen[2].style, Panels::AlertStyle::Informational);
  ASSERT_EQ(seen[2].buttons.size(), 1);
  EXPECT_EQ(seen[2].buttons[0].title, "Fine");
}

TEST(Alerts, ButtonGrowsAboutItsCentre) {
  QPushButton button;
  button.setGeometry(100, 50, 80, 32);
  // The 8 extra units of height are split above and below: y moves from 50 to 46 while the height
  // grows from 32 to 40.
  KTVStrLib::adjustHeight(&button, 8.0, 0.0);
  EXPECT_EQ(button.geometry(), QRect(100, 46, 80, 40));
  // Starts from the changed geometry: height 40 - 4 = 36 with y 46 + 2 = 48, and width 80 + 10 =
  // 90 with x 100 - 5 = 95.
  KTVStrLib::adjustHeight(&button, -4.0, 10.0);
  EXPECT_EQ(button.geometry(), QRect(95, 48, 90, 36));
}

TEST(Alerts, ButtonInALayoutKeepsItsNewHeight) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton("Start");
  layout->addWidget(button);
  // Read before the first change, as the baseline for both height checks below.
  const int natural = button->sizeHint().height();
  KTVStrLib::adjustHeight(button, 8.0, 0.0);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(button->height(), natural + 8);

  // Later changes start from the size the earlier ones left, also below the natural one.
  KTVStrLib::adjustHeight(button, -12.0, 0.0);
  // The changes add up to 8 - 12 + 2 = -2. Starting again from the size hint each time would end
  // at natural + 2 instead.
  KTVStrLib::adjustHeight(button, 2.0, 0.0);
  QApplication::processEvents();
  EXPECT_EQ(button->height(), natural - 2);
}

TEST(Alerts, ShiftTestLooksAtShiftAlone) {
  const struct {
    Qt::KeyboardModifiers modifiers;
    bool shift;
  } cases[] = {{Qt::NoModifier, false},
               {Qt::ControlModifier, false},
               {Qt::MetaModifier, false},
               {Qt::ShiftModifier, true},
               {Qt::ShiftModifier | Qt::ControlModifier, true}};
  // Control or Meta alone must answer false, while Shift held together with Control still answers
  // true.
  for (const auto& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_A, c.modifiers);
    EXPECT_EQ(KTStrLib::isShiftKeyDown(event), c.shift) << int(c.modifiers);
  }
}

}  // namespace
