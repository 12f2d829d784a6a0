#include "app/WindowPlace.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlace {

void moveFrame(QWidget& window, const QPoint& framePosition) {
  window.move(framePosition);
  // Qt skips a move to where it believes the window stands; the native window's own frame
  // position is what reaches the window manager as a position the program asked for.
  window.winId();
  if (QWindow* handle = window.windowHandle()) handle->setFramePosition(framePosition);
}

QPoint over(const QWidget& owner, const QSize& frameSize) {
  const QRect ownerFrame = owner.frameGeometry();
  QRect place(QPoint(ownerFrame.left() + (ownerFrame.width() - frameSize.width()) / 2,
                     owner.geometry().top()),
              frameSize);
  if (const QScreen* screen = owner.screen()) {
    const QRect available = screen->availableGeometry();
    if (place.right() > available.right()) place.moveRight(available.right());
    if (place.bottom() > available.bottom()) place.moveBottom(available.bottom());
    if (place.left() < available.left()) place.moveLeft(available.left());
    if (place.top() < available.top()) place.moveTop(available.top());
  }
  return place.topLeft();
}

}  // namespace WindowPlace
