#pragma once

#include "chart/ChartPlotSymbol.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <array>
#include <list>
#include <optional>

// Point symbols drawn once per look and device scale into an image, so that a plot of thousands
// of points stamps an image per point instead of filling and stroking a path per point.
class ChartSymbolStamps {
 public:
  struct Stamp {
    QImage image;
    QPoint origin;  // the pixel of the image that goes on the pixel holding the centre
  };
  // Sub-pixel positions a stamp is drawn for, per axis: the centre lands within 1/8 pixel.
  static constexpr int kPhases = 4;

  ChartSymbolStamps() = default;
  // It keeps a place in its own list of looks.
  ChartSymbolStamps(const ChartSymbolStamps&) = delete;
  ChartSymbolStamps& operator=(const ChartSymbolStamps&) = delete;

  // Whether a stamp suits the symbol at that scale: a huge symbol is better drawn as a path than
  // held as an image.
  static bool suits(const ChartPlotSymbol& symbol, QPointF scale);
  // The stamp of `symbol` at `scale` device pixels per point (x and y) for a centre at the
  // device point `centre`; draw it at the pixel where(centre) answers.
  const Stamp& stamp(const ChartPlotSymbol& symbol, QPointF scale, QPointF centre);
  static QPoint where(const Stamp& stamp, QPointF centre);
  // Drops the stamps not asked for since the previous call, so styles that went do not pile up.
  void endFrame();

 private:
  struct Look {
    ChartPlotSymbol symbol;
    QPointF scale;
    // By phase, each drawn when first asked for.
    std::array<std::optional<Stamp>, kPhases * kPhases> stamps;
    bool used = false;  // since the previous endFrame
  };
  // Node-based, so that stamps stay where they are while looks are added.
  std::list<Look> m_looks;
  // A plot asks for one look at every point; end() before the first.
  std::list<Look>::iterator m_lastLook = m_looks.end();
};
