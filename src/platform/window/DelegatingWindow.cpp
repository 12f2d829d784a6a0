#include "platform/window/DelegatingWindow.h"

#include <QCloseEvent>
#include <QEvent>

#include "platform/window/WindowDelegate.h"

namespace {
// The key window among the delegating windows. The window system activates the new window before
// it deactivates the old one; delegates hear the old one resign first.
DelegatingWindow* s_keyWindow = nullptr;
}  // namespace

DelegatingWindow::DelegatingWindow(QWidget* parent) : QMainWindow(parent) {}

DelegatingWindow::~DelegatingWindow() {
  m_delegate = nullptr;
  if (s_keyWindow == this) s_keyWindow = nullptr;
}

DelegatingWindow* DelegatingWindow::keyWindow() { return s_keyWindow; }

void DelegatingWindow::makeKeyAndOrderFront() {
  show();
  raise();
  activateWindow();
}

void DelegatingWindow::performClose() { close(); }

void DelegatingWindow::closeWindow() {
  m_closingWithoutAsking = true;
  close();
  m_closingWithoutAsking = false;
}

bool DelegatingWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (isVisible()) becomeKey();
      break;
    case QEvent::WindowDeactivate:
      resignKey();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

void DelegatingWindow::closeEvent(QCloseEvent* event) {
  if (!m_closingWithoutAsking && m_delegate && !m_delegate->windowShouldClose(this)) {
    event->ignore();
    return;
  }
  event->accept();
}

void DelegatingWindow::hideEvent(QHideEvent* event) {
  // The window system reports the loss of activation only later, after the close has returned.
  resignKey();
  QMainWindow::hideEvent(event);
}

void DelegatingWindow::becomeKey() {
  if (m_key) return;
  if (s_keyWindow && s_keyWindow != this) s_keyWindow->resignKey();
  m_key = true;
  s_keyWindow = this;
  if (m_delegate) m_delegate->windowDidBecomeKey(this);
}

void DelegatingWindow::resignKey() {
  if (!m_key) return;
  m_key = false;
  if (s_keyWindow == this) s_keyWindow = nullptr;
  if (m_delegate) m_delegate->windowDidResignKey(this);
}
