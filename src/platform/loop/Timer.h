#pragma once

#include <functional>
#include <memory>

class QTimer;

// A default-mode timer on the main run loop. A repeating timer fires at its creation time plus
// whole multiples of its interval; a firing that falls due while the loop is busy (its own callback
// included) or modal happens once, late, and missed firings are dropped. It never re-enters its own
// callback. Destroying or invalidating it from inside its own callback is safe. Once the run loop
// is terminating it fires no more, a firing held by a modal session included.
class Timer {
 public:
  // A timer that first fires `intervalSeconds` from now.
  static std::unique_ptr<Timer> scheduledTimer(double intervalSeconds, bool repeats,
                                               std::function<void()> callback);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // No further firing; safe from inside its own callback.
  void invalidate();
  bool isValid() const { return m_valid; }
  // Runs the callback now (a repeating timer keeps its schedule, a one-shot one is invalidated).
  // Does nothing on an invalid timer, from inside its own callback or once the loop is terminating.
  void fire();
  double timeInterval() const { return m_interval; }
  bool repeats() const { return m_repeats; }

 private:
  Timer(double intervalSeconds, bool repeats, std::function<void()> callback);
  void due();
  void runCallback();
  void arm();

  double m_interval;
  bool m_repeats;
  bool m_valid = true;
  bool m_running = false;
  bool m_held = false;
  double m_created;  // seconds on the steady clock
  double m_nextDue;  // seconds on the steady clock
  std::shared_ptr<const std::function<void()>> m_callback;
  std::shared_ptr<bool> m_alive;
  QTimer* m_qtimer;
};
