#pragma once

#include <QString>

#include <optional>

class QInputEvent;
class QWidget;

// Modal alerts whose buttons carry caller-chosen tags, and the Shift test of an input event.
namespace KTStrLib {

// Alert styles: 0 warning, 1 informational, 2 critical.
inline constexpr unsigned kAlertWarning = 0;
inline constexpr unsigned kAlertInformational = 1;
inline constexpr unsigned kAlertCritical = 2;

// Runs a modal alert with up to three buttons (the second and third may be none; a given third
// button follows the first when the second is none) and answers the tag of the pressed button. The
// first button is the default one.
qint64 myShowAlert(const QString& message, const QString& infoMsg, unsigned style,
                   const QString& btn1, const std::optional<QString>& btn2,
                   const std::optional<QString>& btn3, qint64 btn1r, qint64 btn2r, qint64 btn3r);

// Runs an informational alert with one button; the answer is dropped.
void myShowAlert(const QString& message, const QString& infoMsg, const QString& btn1);

// Whether Shift was held down for the event.
bool isShiftKeyDown(const QInputEvent& event);

}  // namespace KTStrLib

namespace KTVStrLib {

// Grows the button by the changes (negative ones shrink it) about its centre. A button that a
// layout places keeps the new size there too.
void adjustHeight(QWidget* button, double heightChange, double widthChange);

}  // namespace KTVStrLib
