#pragma once

// While one is open (RAII), the main run loop holds its timers and sources; they follow once the
// last session closes. Alerts and application-modal panels open one.
class ModalSession {
 public:
  ModalSession();
  ~ModalSession();
  ModalSession(const ModalSession&) = delete;
  ModalSession& operator=(const ModalSession&) = delete;
};
