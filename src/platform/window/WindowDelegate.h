#pragma once

class QWidget;

// What a window tells its delegate: becoming and resigning key (the active window), and the
// question whether it may close.
class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;
  virtual void windowDidBecomeKey(QWidget* window) { (void)window; }
  virtual void windowDidResignKey(QWidget* window) { (void)window; }
  // Asked by the close button and performClose; false keeps the window open.
  virtual bool windowShouldClose(QWidget* window) {
    (void)window;
    return true;
  }
};
