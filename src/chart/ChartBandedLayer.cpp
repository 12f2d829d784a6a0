#include "chart/ChartBandedLayer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxParts = 8;
// Below this a part's thread costs more than it saves.
constexpr qsizetype kMinVerticesPerPart = 1000;

}  // namespace

bool ChartBandedLayer::suits(const QPainter& painter) {
  return painter.isActive() && painter.paintEngine() &&
         painter.paintEngine()->type() == QPaintEngine::Raster;
}

int ChartBandedLayer::partsFor(qsizetype vertices) {
  const int cores = int(std::min(std::thread::hardware_concurrency(), unsigned(kMaxParts)));
  return int(std::clamp<qsizetype>(vertices / kMinVerticesPerPart, 1, std::max(1, cores)));
}

void ChartBandedLayer::paint(QPainter& painter, const QList<QRect>& parts, const Draw& draw) {
  const QPaintDevice* device = painter.device();
  const QRect bounds(QPoint(0, 0), QSize(device->width(), device->height()) *
                                       std::max(1.0, device->devicePixelRatioF()));
  const QTransform toDevice = painter.deviceTransform();
  const QPainter::RenderHints hints = painter.renderHints();
  std::vector<QImage> layers(std::size_t(parts.size()));
  std::vector<QRect> rects(std::size_t(parts.size()));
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
    rects[std::size_t(part)] = rect;
  };
  std::vector<std::thread> threads;
  threads.reserve(std::size_t(std::max<qsizetype>(0, parts.size() - 1)));
  for (int part = 1; part < parts.size(); ++part) {
    try {
      threads.emplace_back(paintPart, part);
    } catch (const std::system_error&) {
      paintPart(part);  // no thread to be had: this one paints it
    }
  }
  if (!parts.isEmpty()) paintPart(0);
  for (std::thread& thread : threads) thread.join();

  for (int part = 0; part < parts.size(); ++part) {
    const QImage& layer = layers[std::size_t(part)];
    if (layer.isNull()) {
      if (!(parts[part] & bounds).isEmpty()) {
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
    painter.drawImage(rects[std::size_t(part)].topLeft(), layer);
    painter.restore();
  }
}
