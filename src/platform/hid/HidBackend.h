#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class HidDevice;

// Where HID devices come from: the system's hidraw nodes or a simulated sensor. A backend reports
// arrivals and removals from its own main-loop sources; the HidManager turns them into callbacks.
class HidBackend : public QObject {
  Q_OBJECT

 public:
  // A device has arrived; ownership passes to the handler.
  using ArrivalHandler = std::function<void(std::unique_ptr<HidDevice>)>;
  // A device handed over earlier has gone; the backend never touches it again.
  using RemovalHandler = std::function<void(HidDevice*)>;

  explicit HidBackend(QObject* parent = nullptr);
  ~HidBackend() override;

  // Starts watching for arrivals and removals, then hands over the devices present now, so that
  // no arrival falls between the two. Called once.
  virtual std::vector<std::unique_ptr<HidDevice>> start(ArrivalHandler arrived,
                                                        RemovalHandler removed) = 0;
};
