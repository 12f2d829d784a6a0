#pragma once

#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class Panels;

// The main thread's run loop with CoreFoundation's run-loop modes. Timers and Device sources run in
// the default mode, also inside a runDefaultMode slice; Command sources run only at the top level
// of the loop. While a ModalSession is open all of them are held and delivered afterwards.
class RunLoop : public QObject {
  Q_OBJECT

 public:
  enum class SourceKind { Device, Command };

  // Commands held at most; a refusable command beyond them is refused at once.
  static constexpr int kHeldCommandLimit = 100;
  // How long a caller waits for its answer by default (D-Bus's 25 s): a refusable command held
  // longer is refused instead of run.
  static constexpr std::chrono::milliseconds kDefaultCommandLifetime{25000};

  // The main thread's loop: one per process, as CoreFoundation's main run loop is.
  static RunLoop& main();

  // Delivers one event of a source: at once when its mode allows, else held and delivered later,
  // in order of arrival per kind, a command after the device events held before it. Device events
  // run in the default mode, also inside a slice; Command events only at the top level, never
  // inside a slice or a callback that runs a slice; neither while a ModalSession is open.
  // A Command event with a `refuse` function is refused (that runs instead of the event) when
  // kHeldCommandLimit commands are held already, when it was held longer than the command
  // lifetime, or when the application quits with it held; one without is always kept.
  void deliver(SourceKind kind, std::function<void()> event, std::function<void()> refuse = {});

  // Held refusable commands older than this are refused (tests shorten it).
  void setCommandLifetime(std::chrono::milliseconds lifetime) { m_commandLifetime = lifetime; }

  // Runs the default mode for the full `seconds`, even when an event arrives early. User input
  // waits for the top level meanwhile. Once the application's loop has quit, a slice ends at once
  // (nothing could arrive in it) and the loop is terminating.
  void runDefaultMode(double seconds);

  // A ModalSession is open.
  bool isModal() const { return m_modalDepth > 0; }

  // The application is ending (a termination signal, Quit): from now on no timer fires, a held one
  // neither; a callback already running finishes, its slices included. It ends when the
  // application's loop has returned (aboutToQuit) or with endTermination().
  void beginTermination();
  void endTermination() { m_terminating = false; }
  bool isTerminating() const { return m_terminating; }

  // No slice, timer callback or source event is running: Command events may run.
  bool isTopLevel() const { return m_busyDepth == 0; }

  // Held source events not yet delivered.
  int heldEventCount() const { return int(m_device.size() + m_command.size()); }
  int heldCommandCount() const { return int(m_command.size()); }

  // The panels and alerts of this loop (they hold the responder that tests install).
  Panels& panels();

  // Used by ModalSession.
  void beginModal();
  void endModal();

  // Used by Timer and the delivery of events: marks a callback that keeps Command events waiting.
  void beginBusy();
  void endBusy();

 signals:
  // The last ModalSession closed: held timers fire once.
  void modalEnded();

 private:
  using Clock = std::chrono::steady_clock;
  struct HeldCommand {
    std::function<void()> event;
    std::function<void()> refuse;  // empty: never refused
    Clock::time_point heldSince;
  };

  RunLoop();
  ~RunLoop() override;
  void scheduleDrain();
  void drain();
  bool allows(SourceKind kind) const;
  void watchQuit();
  void refuseStaleCommands();
  void clearHeld();

  int m_modalDepth = 0;
  int m_busyDepth = 0;
  bool m_drainPosted = false;
  bool m_quitWatched = false;
  bool m_terminating = false;
  std::chrono::milliseconds m_commandLifetime = kDefaultCommandLifetime;
  std::deque<std::function<void()>> m_device;
  std::deque<HeldCommand> m_command;
  std::unique_ptr<Panels> m_panels;
};
