#pragma once

#include <QMainWindow>

class WindowDelegate;

// A top-level window that reports to its delegate. Key means the active window. Closing resigns
// key inside the close, before it returns, so the delegate hears it exactly once and in order;
// the activation that the window system reports later for the same change is not repeated. When
// key moves between two such windows, the old one resigns before the new one becomes key.
class DelegatingWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DelegatingWindow(QWidget* parent = nullptr);
  ~DelegatingWindow() override;

  // The delegate is not owned; none stops the reports.
  void setDelegate(WindowDelegate* delegate) { m_delegate = delegate; }
  WindowDelegate* delegate() const { return m_delegate; }

  // Whether the window is key as the delegate was last told.
  bool isKeyWindow() const { return m_key; }
  // The delegating window that is key, or none.
  static DelegatingWindow* keyWindow();
  // Shows the window in front and asks to make it key (the report comes with the activation).
  void makeKeyAndOrderFront();
  // Closes as the close button does: the delegate is asked first.
  void performClose();
  // Closes without asking the delegate.
  void closeWindow();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void becomeKey();
  void resignKey();

  WindowDelegate* m_delegate = nullptr;
  bool m_key = false;
  bool m_closingWithoutAsking = false;
};
