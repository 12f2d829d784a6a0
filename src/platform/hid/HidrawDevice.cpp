#include "platform/hid/HidrawDevice.h"

#include <QDebug>
#include <QFile>
#include <QList>
#include <QPointer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Names the usual causes of a refusal so a user can act on them.
void logRefusal(const QString& node, int error, bool locked) {
  if (error == EACCES || error == EPERM) {
    qWarning().noquote() << QStringLiteral(
                                "Cannot open the sensor at %1: %2. Install the udev rule "
                                "70-vorn-sensor.rules into /etc/udev/rules.d and plug the sensor "
                                "in again.")
                                .arg(node, QString::fromLocal8Bit(std::strerror(error)));
  } else if (locked && (error == EWOULDBLOCK || error == EAGAIN)) {
    qWarning().noquote() << QStringLiteral(
                                "Cannot open the sensor at %1: it is busy, held by another "
                                "program (is vorn already running?).")
                                .arg(node);
  } else {
    qWarning().noquote() << QStringLiteral("Cannot open the sensor at %1: %2.")
                                .arg(node, QString::fromLocal8Bit(std::strerror(error)));
  }
}

}  // namespace

HidrawDevice::HidrawDevice(const QString& node, std::optional<int32_t> vendorID,
                           std::optional<int32_t> productID, QObject* parent)
    : HidDevice(vendorID, productID, parent), m_node(node) {}

HidrawDevice::~HidrawDevice() { close(); }

int HidrawDevice::open(bool exclusive) {
  if (isOpen()) return exclusive ? EBUSY : 0;
  const int fd = ::open(QFile::encodeName(m_node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    logRefusal(m_node, error, false);
    return error;
  }
  return openDescriptor(fd, exclusive);
}

int HidrawDevice::openDescriptor(int fd, bool exclusive) {
  if (isOpen()) {
    ::close(fd);
    return EBUSY;
  }
  if (exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    logRefusal(m_node, error, true);
    return error;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  m_fd = fd;
  m_ended = false;
  m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &HidrawDevice::readReports);
  return 0;
}

void HidrawDevice::close() {
  m_notifier.reset();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

int HidrawDevice::setReport(HidReportType type, uint8_t reportID, const uint8_t* bytes,
                            qsizetype length) {
  if (type != HidReportType::Output || length < 0 || (length > 0 && !bytes)) return EINVAL;
  if (!isOpen()) return ENODEV;
  std::vector<uint8_t> message(size_t(length) + 1);
  message[0] = reportID;
  if (length > 0) std::memcpy(message.data() + 1, bytes, size_t(length));
  ssize_t written;
  do {
    written = ::write(m_fd, message.data(), message.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return errno;
  return written == ssize_t(message.size()) ? 0 : EIO;
}

bool HidrawDevice::hasEnded() const {
  if (!isOpen()) return false;
  if (m_ended) return true;
  pollfd watch{m_fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&watch, 1, 0);
  } while (ready < 0 && errno == EINTR);
  // The kernel flags a node whose device has gone with a hang-up and an error.
  return ready > 0 && (watch.revents & (POLLERR | POLLHUP | POLLNVAL));
}

void HidrawDevice::readReports() {
  // A batch is read before any callback runs, and the watch rests meanwhile: a callback may run a
  // nested loop, in which the descriptor would fire again and its reports overtake this batch.
  QList<QByteArray> reports;
  for (int taken = 0; taken < kReportsPerWakeUp;) {
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
      reports.append(QByteArray(buffer, n));
      ++taken;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // 0 is the end of the node; errors other than "nothing more" mean it has gone.
    m_ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    break;
  }
  // The rest, if any, waits for the next wake-up, after whatever else the loop has to do.
  const int fd = m_fd;
  m_notifier->setEnabled(false);
  QPointer<HidrawDevice> self(this);
  for (const QByteArray& report : reports) {
    deliverInputReport(report);
    if (!self) return;
  }
  // Closed, or opened anew, by a callback: the watch is no longer this batch's.
  if (m_fd != fd || !m_notifier) return;
  if (!m_ended) m_notifier->setEnabled(true);
}
