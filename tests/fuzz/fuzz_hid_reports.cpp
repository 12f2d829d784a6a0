// The sensor's input reports as the application takes them: a hidraw device served over a
// socketpair is matched by the controller's own matching callback, so its reports reach the
// controller's report handling and the reading conversion. Each input report is one byte saying
// which answer is awaited, one byte of length and that many bytes of report (any length, to 4 KiB
// and past the 8-byte storage); the reading then becomes a recording line and a scripting reply.
#include <QCoreApplication>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "FuzzProgram.h"
#include "app/VORNAppDelegate.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "platform/hid/HidrawDevice.h"

namespace {

// A hidraw node stood in for by one end of a socketpair, as the hidraw tests do.
class SocketHidDevice : public HidrawDevice {
 public:
  SocketHidDevice() : HidrawDevice(QStringLiteral("fuzz"), 0x0C70, 0x0750) {}
  int open(bool exclusive) override {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return errno;
    m_local = ends[0];
    m_peer = ends[1];
    return openDescriptor(ends[0], exclusive);
  }
  int peer() const { return m_peer; }
  // Bytes sent and not yet read by the device.
  int unread() const {
    int n = 0;
    return ::ioctl(m_local, FIONREAD, &n) == 0 ? n : 0;
  }

 private:
  int m_local = -1;
  int m_peer = -1;
};

VORNDevice* vorn = nullptr;
SocketHidDevice* device = nullptr;
VORNPrefs* prefs = nullptr;

void setUp() {
  vorn = new VORNDevice(nullptr, false);
  device = new SocketHidDevice;
  prefs = VORNPrefs::initWithHardDefaults().release();
  VORNAppDelegate::Handle_DeviceMatchingCallback(vorn, 0, nullptr, device);
  if (!vorn->connected()) qFatal("the controller refused the socket device");
}

void runOne(FuzzInput& input) {
  vorn->setReadData(VORNData());
  bool answered = false;
  const uint8_t* data = input.data();
  const size_t size = input.size();
  size_t pos = 0;
  while (pos + 2 <= size) {
    vorn->setWaitingOn(data[pos] % 4);
    vorn->setGotData(false);
    size_t length = data[pos + 1];
    // A length byte of 255 stands for a report of the rest of the input, however long.
    if (length == 255) length = size - pos - 2;
    length = std::min(length, size - pos - 2);
    pos += 2;
    // hidraw never reads an empty report; a socketpair would take it for the node's end.
    if (length > 0) {
      if (::write(device->peer(), data + pos, length) < 0) qFatal("cannot write a report");
      for (int spin = 0; spin < 100 && device->unread() > 0; ++spin) {
        QCoreApplication::processEvents();
      }
    }
    pos += length;
    answered = answered || vorn->gotData();
  }
  // Formatting dominates the time of an input, so the reading is written once, as it ends.
  if (answered) {
    vorn->vornDataString(*prefs);
    vorn->vornDataCat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
