#include "chart/ChartBandedLayer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// More painters than this were slower here, not faster: they wait for each other's memory.
constexpr int kMaxPainters = 8;
// Parts per painter: enough that the parts taken last even out the painters' shares.
constexpr int kPartsPerPainter = 4;
// Below this a part's layer costs more than it saves.
constexpr double kMinCostPerPart = 2000;
// Idle workers end after this long, and are made again at the next drawing that needs them.
constexpr int kWorkerIdleMs = 10000;

}  // namespace

ChartBandedLayer::ChartBandedLayer() {
  m_workers.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, kMaxPainters) - 1);
  m_workers.setExpiryTimeout(kWorkerIdleMs);
}

ChartBandedLayer::~ChartBandedLayer() { m_workers.waitForDone(); }

bool ChartBandedLayer::suits(const QPainter& painter) {
  return painter.isActive() && painter.paintEngine() &&
         painter.paintEngine()->type() == QPaintEngine::Raster;
}

int ChartBandedLayer::partsFor(double cost) const {
  const int painters = m_workers.maxThreadCount() + 1;
  if (painters < 2 || !(cost >= 2 * kMinCostPerPart)) return 1;
  return int(std::min(cost / kMinCostPerPart, double(painters * kPartsPerPainter)));
}

void ChartBandedLayer::paint(QPainter& painter, const QList<QRect>& parts, const Draw& draw) {
  const QPaintDevice* device = painter.device();
  const QRect bounds(QPoint(0, 0), QSize(device->width(), device->height()) *
                                       std::max(1.0, device->devicePixelRatioF()));
  const QTransform toDevice = painter.deviceTransform();
  const QPainter::RenderHints hints = painter.renderHints();
  std::vector<QImage> layers(std::size_t(parts.size()));
  // Each part owns its layer; everything else is only read.
  auto paintPart = [&](int part) {
    const QRect rect = parts[part] & bounds;
    if (rect.isEmpty()) return;
    QImage layer(rect.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;  // drawn by the device's painter below
    layer.fill(Qt::transparent);
    {
      QPainter layerPainter(&layer);
      layerPainter.setRenderHints(hints);
      layerPainter.setTransform(toDevice * QTransform::fromTranslate(-rect.left(), -rect.top()));
      draw(layerPainter, part);
    }
    layers[std::size_t(part)] = std::move(layer);
  };
  // Parts are taken in turn by whichever painter is free, this thread too, which then waits for
  // the parts still being painted. A worker that starts late (or never) takes nothing: the count
  // it reads outlives this call.
  struct Turns {
    std::atomic<int> next{0};
    QSemaphore painted;
  };
  const auto turns = std::make_shared<Turns>();
  const int count = int(parts.size());
  auto paintParts = [turns, count, &paintPart] {
    for (int part = turns->next++; part < count; part = turns->next++) {
      paintPart(part);
      turns->painted.release();
    }
  };
  for (int i = 0; i < std::min(m_workers.maxThreadCount(), count - 1); ++i) {
    m_workers.start(paintParts);
  }
  paintParts();
  turns->painted.acquire(count);

  for (int part = 0; part < parts.size(); ++part) {
    const QImage& layer = layers[std::size_t(part)];
    const QRect rect = parts[part] & bounds;
    if (layer.isNull()) {
      if (!rect.isEmpty()) {
        painter.save();
        draw(painter, part);
        painter.restore();
      }
      continue;
    }
    painter.save();
    // The layer's pixels are the device's: no transform between them.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(rect.topLeft(), layer);
    painter.restore();
  }
}
