/*
 * Holds a device's IDs and passes its input reports to one registered callback. Each report goes
 * to the main loop as its own copy, and the device's state is looked up again on delivery, so a
 * report is dropped if the device was closed or destroyed meanwhile.
 */
#include "platform/hid/HidDevice.h"

#include <QPointer>

#include <algorithm>
#include <cstring>

#include "platform/loop/RunLoop.h"

HidDevice::HidDevice(std::optional<int32_t> vendorID, std::optional<int32_t> productID,
                     QObject* parent)
    : QObject(parent), m_vendorID(vendorID), m_productID(productID) {}

HidDevice::~HidDevice() = default;

QVariant HidDevice::getProperty(const QString& key) const {
  const std::optional<int32_t>* id = nullptr;
  if (key == QLatin1String("VendorID")) id = &m_vendorID;
  if (key == QLatin1String("ProductID")) id = &m_productID;
  if (!id || !id->has_value()) return {};
  return QVariant::fromValue<qint32>(**id);
}

// Only the pointers are kept, so storage and context must stay valid while reports can be
// delivered; a second registration replaces the first.
void HidDevice::registerInputReportCallback(uint8_t* storage, qsizetype length,
                                            InputReportCallback callback, void* context) {
  m_storage = storage;
  m_storageLength = length;
  m_callback = callback;
  m_context = context;
}

void HidDevice::deliverInputReport(const QByteArray& report) {
  QPointer<HidDevice> self(this);
  // The report is copied into the storage only when its callback runs, so reports held during a
  // modal session do not overwrite each other before they are handled.
  RunLoop::main().deliver(RunLoop::SourceKind::Device, [self, report] {
    if (!self || !self->isOpen() || !self->m_callback || !self->m_storage) return;
    // A longer report is cut: 64 bytes for a 16-byte storage copy 16, and the callback is told 16.
    const qsizetype n = std::min(report.size(), self->m_storageLength);
    std::memcpy(self->m_storage, report.constData(), size_t(n));
    self->m_callback(self->m_context, 0, self, HidReportType::Input, 0, self->m_storage, n);
  });
}
