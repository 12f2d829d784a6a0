#pragma once

#include <QSocketNotifier>
#include <QString>

#include <memory>

#include "platform/hid/HidDevice.h"

// A HID device behind a Linux hidraw node. Output reports are written as the report ID byte
// followed by the report; each read() yields one input report.
class HidrawDevice : public HidDevice {
  Q_OBJECT

 public:
  // Reports taken from the node per wake-up of the loop: a device that never stops sending must
  // not keep the loop from everything else.
  static constexpr int kReportsPerWakeUp = 64;

  HidrawDevice(const QString& node, std::optional<int32_t> vendorID,
               std::optional<int32_t> productID, QObject* parent = nullptr);
  ~HidrawDevice() override;

  QString location() const override { return m_node; }
  // Opens the node for reading and writing; exclusive use takes a non-blocking flock, so a
  // second instance of the program is refused. A refusal is logged with its reason.
  int open(bool exclusive) override;
  // Serves an already open descriptor of the node, taking it over (tests pass one end of a
  // socketpair); the same lock rule as open().
  int openDescriptor(int fd, bool exclusive);
  void close() override;
  bool isOpen() const override { return m_fd >= 0; }
  // The open node has ended (its device was unplugged, or reading it fails); false when closed.
  bool hasEnded() const;
  int setReport(HidReportType type, uint8_t reportID, const uint8_t* bytes,
                qsizetype length) override;

 private:
  void readReports();

  QString m_node;
  int m_fd = -1;
  bool m_ended = false;
  std::unique_ptr<QSocketNotifier> m_notifier;
};
