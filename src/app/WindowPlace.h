#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where top-level windows stand, stated so that a window manager keeps to it.
namespace WindowPlace {

// Puts the window's frame at `framePosition` and tells the window manager so, also when Qt believes
// the window stands there already: a window shown again without a position of its own is placed
// anew by the manager, a little further each time.
void moveFrame(QWidget& window, const QPoint& framePosition);

// The frame position that puts a window whose frame measures `frameSize` over `owner`: centred
// across it, its top at the top of the owner's content, inside the available area of the owner's
// screen (its top left corner first, so that its title bar stays in reach).
QPoint over(const QWidget& owner, const QSize& frameSize);

}  // namespace WindowPlace
