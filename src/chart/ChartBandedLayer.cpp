#include "chart/ChartBandedLayer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxBands = 8;
// Below these a band's thread costs more than it saves.
constexpr int kMinBandRows = 32;
constexpr qsizetype kMinVertices = 2000;

}  // namespace

bool ChartBandedLayer::suits(const QPainter& painter) {
  return painter.isActive() && painter.paintEngine() &&
         painter.paintEngine()->type() == QPaintEngine::Raster;
}

int ChartBandedLayer::bandsFor(const QRect& deviceRect, qsizetype vertices) {
  if (vertices < kMinVertices || deviceRect.width() < 2 * kMinBandRows) return 1;
  const int cores = int(std::min(std::thread::hardware_concurrency(), unsigned(kMaxBands)));
  return std::clamp(std::min(cores, deviceRect.height() / kMinBandRows), 1, kMaxBands);
}

void ChartBandedLayer::paint(QPainter& painter, const QRect& deviceRect, int bands,
                             const Draw& draw) {
  const QPaintDevice* device = painter.device();
  const QRect bounds(QPoint(0, 0), QSize(device->width(), device->height()) *
                                       std::max(1.0, device->devicePixelRatioF()));
  const QRect rect = deviceRect & bounds;
  if (rect.isEmpty()) return;
  const QTransform toDevice = painter.deviceTransform();
  const QTransform fromDevice = toDevice.inverted();
  bands = std::clamp(bands, 1, std::min(kMaxBands, rect.height()));

  QImage layer(rect.size(), QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) {
    draw(painter, fromDevice.mapRect(QRectF(rect)));
    return;
  }
  uchar* const bits = layer.bits();
  const qsizetype stride = layer.bytesPerLine();
  const QPainter::RenderHints hints = painter.renderHints();
  // Each band owns its rows of the layer; everything else is only read.
  auto paintBand = [&](int band) {
    const int top = rect.height() * band / bands;
    const int bottom = rect.height() * (band + 1) / bands;
    QImage rows(bits + top * stride, rect.width(), bottom - top, stride,
                QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    QPainter bandPainter(&rows);
    bandPainter.setRenderHints(hints);
    bandPainter.setTransform(toDevice *
                             QTransform::fromTranslate(-rect.left(), -(rect.top() + top)));
    draw(bandPainter,
         fromDevice.mapRect(QRectF(rect.left(), rect.top() + top, rect.width(), bottom - top)));
  };
  std::vector<std::thread> threads;
  threads.reserve(std::size_t(bands - 1));
  for (int band = 1; band < bands; ++band) {
    try {
      threads.emplace_back(paintBand, band);
    } catch (const std::system_error&) {
      paintBand(band);  // no thread to be had: this one paints it
    }
  }
  paintBand(0);
  for (std::thread& thread : threads) thread.join();

  painter.save();
  // The layer's pixels are the device's: no transform between them.
  painter.setWorldTransform(fromDevice * painter.worldTransform());
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(rect.topLeft(), layer);
  painter.restore();
}
