#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Ends the application on the termination signals as its Quit command does: a logout or `kill`
// (TERM), Ctrl+C (INT), a closed terminal (HUP). The run loop is terminating from the signal on (no
// timer fires), every open alert and panel, nested ones too, is answered as cancelled, then `quit`
// runs at the top level of the run loop.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Blocks the signals in the calling thread, so that only the descriptor sees them. Call before
  // any thread starts: threads inherit the block.
  static void block();

  explicit TerminationSignals(std::function<void()> quit, QObject* parent = nullptr);
  ~TerminationSignals() override;

  // The signals reach this object; false when no descriptor could be made, and the signals keep
  // their default actions.
  bool isWatching() const { return m_fd >= 0; }

 private:
  void handle();

  std::function<void()> m_quit;
  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  bool m_quitPending = false;
  bool m_terminationBegun = false;
};
