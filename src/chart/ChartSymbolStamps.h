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
  // More looks than this, and the stamps start anew, so that styles that went do not pile up.
  static constexpr std::size_t kMaxLooks = 64;

  // The stamps of one symbol at one scale (device pixels per point, x and y).
  class Look {
   public:
    Look(const ChartPlotSymbol& symbol, QPointF scale) : m_symbol(symbol), m_scale(scale) {}
    bool is(const ChartPlotSymbol& symbol, QPointF scale) const {
      return m_symbol == symbol && m_scale == scale;
    }
    // The stamp for a centre at the device point `centre`, drawn when first asked for; draw it
    // at the pixel where(stamp, centre) answers.
    const Stamp& stamp(QPointF centre);

   private:
    ChartPlotSymbol m_symbol;
    QPointF m_scale;
    std::array<std::optional<Stamp>, kPhases * kPhases> m_stamps;  // by phase
  };

  // Whether a stamp suits the symbol at that scale: a huge symbol is better drawn as a path than
  // held as an image.
  static bool suits(const ChartPlotSymbol& symbol, QPointF scale);
  // The look of `symbol` at `scale`, asked for once per plot; it stays valid until the next call.
  Look& look(const ChartPlotSymbol& symbol, QPointF scale);
  static QPoint where(const Stamp& stamp, QPointF centre);

 private:
  std::list<Look> m_looks;
};
