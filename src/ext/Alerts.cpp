#include "ext/Alerts.h"

#include <QInputEvent>
#include <QLayout>
#include <QWidget>
#include <cmath>

#include "platform/loop/Panels.h"

namespace KTStrLib {

qint64 myShowAlert(const QString& message, const QString& infoMsg, unsigned style,
                   const QString& btn1, const std::optional<QString>& btn2,
                   const std::optional<QString>& btn3, qint64 btn1r, qint64 btn2r, qint64 btn3r) {
  Panels::AlertRequest request;
  request.message = message;
  request.informativeText = infoMsg;
  request.style = static_cast<Panels::AlertStyle>(style);
  request.buttons.append({btn1, btn1r});
  if (btn2) request.buttons.append({*btn2, btn2r});
  if (btn3) request.buttons.append({*btn3, btn3r});
  return Panels::main().runAlert(request);
}

void myShowAlert(const QString& message, const QString& infoMsg, const QString& btn1) {
  myShowAlert(message, infoMsg, kAlertInformational, btn1, std::nullopt, std::nullopt, 0, 0, 0);
}

bool isShiftKeyDown(const QInputEvent& event) {
  return event.modifiers().testFlag(Qt::ShiftModifier);
}

}  // namespace KTStrLib

namespace KTVStrLib {

namespace {

bool isPlacedByLayout(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

}  // namespace

void adjustHeight(QWidget* button, double heightChange, double widthChange) {
  if (!button) return;
  const QRect frame = button->geometry();
  const double x = frame.x() - widthChange / 2.0;
  const double y = frame.y() - heightChange / 2.0;
  const double width = std::max(0.0, frame.width() + widthChange);
  const double height = std::max(0.0, frame.height() + heightChange);
  const QRect grown(int(std::lround(x)), int(std::lround(y)), int(std::lround(width)),
                    int(std::lround(height)));
  // A layout would undo a bare geometry change at its next pass; the size constraints hold. The
  // layout may not have placed the button yet, so the change applies to the size it will give it
  // (a size fixed by an earlier change, else the natural one).
  if (isPlacedByLayout(button)) {
    if (heightChange != 0.0) {
      const int base = button->minimumHeight() == button->maximumHeight()
                           ? button->minimumHeight()
                           : std::max(button->sizeHint().height(), button->minimumHeight());
      button->setFixedHeight(std::max(0, int(std::lround(base + heightChange))));
    }
    if (widthChange != 0.0) {
      const int base = button->minimumWidth() == button->maximumWidth()
                           ? button->minimumWidth()
                           : std::max(button->sizeHint().width(), button->minimumWidth());
      button->setFixedWidth(std::max(0, int(std::lround(base + widthChange))));
    }
  }
  button->setGeometry(grown);
}

}  // namespace KTVStrLib
