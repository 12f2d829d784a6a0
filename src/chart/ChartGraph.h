#pragma once

#include "chart/ChartAxis.h"
#include "chart/ChartColor.h"
#include "chart/ChartElement.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPadding.h"
#include "chart/ChartPlotAreaFrame.h"
#include "chart/ChartPlotSpace.h"
#include "chart/ChartPointerEvent.h"
#include "chart/ChartTextStyle.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChartRenderer;
class ChartScatterPlot;
class QIODevice;
class QPaintDevice;
class QPdfWriter;

// Where the parts of a graph stand at one size. Graph coordinates are points with the origin at
// the graph's bottom-left corner and y upward; a QRectF's y() is its bottom edge.
struct ChartGraphLayout {
  QRectF bounds;
  QRectF plotAreaFrame;
  QRectF plotArea;
  QRectF title;                       // empty without a title
  std::optional<QRectF> legendFrame;  // with a legend
  ChartLegendLayout legend;           // the legend's entries in its frame
  double yTitleOffset = 0;            // from the y axis line to the near edge of its title
};

// A symbol hit: the plot and the record whose symbol lies under a point.
struct ChartSymbolHit {
  std::shared_ptr<ChartScatterPlot> plot;
  std::size_t index = 0;
};

// An XY graph: paddings, a title above the plot-area frame, the frame holding the plot area, one
// plot space, an x and a y axis, scatter plots, an optional legend and plot-area annotations.
// Geometry and hit tests are computed from the graph's bounds alone; drawing goes through one
// renderer for the screen, images, PDF and print.
class ChartGraph : public ChartElement {
 public:
  explicit ChartGraph(const QRectF& frame = QRectF());
  ~ChartGraph() override;

  // White graph and frame fill, black frame border of width 1 without rounding; grey axis lines
  // of width 1, major interval 0.5 with 4 minor ticks, fixed-interval labels; major ticks 50 %
  // grey, width 1, 7 long; minor ticks black, width 1, 5 long; black label and title text of
  // size 14.
  void applyPlainWhiteTheme();

  // The graph's size in points (the hosting view sets it); the origin is ignored.
  QRectF bounds() const { return QRectF(QPointF(0, 0), m_size); }
  void setBounds(const QRectF& frame);

  const ChartPadding& padding() const { return m_padding; }
  void setPadding(const ChartPadding& v);
  const std::optional<ChartColor>& fill() const { return m_fill; }
  void setFill(const std::optional<ChartColor>& v);

  // The title may hold line breaks. Its top centre stands on the top centre of the plot-area
  // frame, moved by the displacement (y upward).
  const QString& title() const { return m_title; }
  void setTitle(const QString& v);
  const ChartTextStyle& titleTextStyle() const { return m_titleTextStyle; }
  void setTitleTextStyle(const ChartTextStyle& v);
  QPointF titleDisplacement() const { return m_titleDisplacement; }
  void setTitleDisplacement(QPointF v);

  ChartPlotAreaFrame& plotAreaFrame() { return m_plotAreaFrame; }
  const ChartPlotAreaFrame& plotAreaFrame() const { return m_plotAreaFrame; }
  ChartPlotArea& plotArea() { return m_plotAreaFrame.plotArea(); }
  const ChartPlotArea& plotArea() const { return m_plotAreaFrame.plotArea(); }
  ChartPlotSpace& defaultPlotSpace() { return m_plotSpace; }
  const ChartPlotSpace& defaultPlotSpace() const { return m_plotSpace; }
  ChartAxis& xAxis() { return m_xAxis; }
  const ChartAxis& xAxis() const { return m_xAxis; }
  ChartAxis& yAxis() { return m_yAxis; }
  const ChartAxis& yAxis() const { return m_yAxis; }

  // Plots are drawn in the order added; the last is on top and is hit first.
  void addPlot(const std::shared_ptr<ChartScatterPlot>& plot);
  void removePlot(const std::shared_ptr<ChartScatterPlot>& plot);
  const QList<std::shared_ptr<ChartScatterPlot>>& allPlots() const { return m_plots; }
  // The plot whose identifier equals `identifier`.
  std::shared_ptr<ChartScatterPlot> plotWithIdentifier(const QVariant& identifier) const;

  // None removes the legend.
  const std::shared_ptr<ChartLegend>& legend() const { return m_legend; }
  void setLegend(const std::shared_ptr<ChartLegend>& legend);
  // Anchor code of the legend in the graph's bounds (see ChartLegend::frameForAnchor).
  qint64 legendAnchor() const { return m_legendAnchor; }
  void setLegendAnchor(qint64 v);
  QPointF legendDisplacement() const { return m_legendDisplacement; }
  void setLegendDisplacement(QPointF v);

  // Where everything stands at `size`, or at the graph's own size.
  ChartGraphLayout layout(QSizeF size) const;
  ChartGraphLayout layout() const { return layout(m_size); }
  // The plot area in graph coordinates, at the graph's size.
  QRectF plotAreaRect() const;
  // The plot area's own bounds: origin (0, 0), its size.
  QRectF plotAreaBounds() const;
  // Between graph coordinates and plot-area coordinates (origin at the plot area's bottom left).
  QPointF convertToPlotArea(QPointF graphPoint) const;
  QPointF convertFromPlotArea(QPointF plotAreaPoint) const;

  // Points inside the plot area's left and bottom edge that the y and x axis lines cover, and a
  // little more: content kept inside the plot area stays clear of the lines with these margins.
  QMarginsF axisLineMargins() const;

  // The legend entry (an index into the legend's plots) under a graph point.
  std::optional<qsizetype> legendEntryAt(QPointF graphPoint) const;
  // The symbol of a visible plot under a graph point inside the plot area.
  std::optional<ChartSymbolHit> symbolAt(QPointF graphPoint) const;

  // Pointer events in graph coordinates. A press on a legend entry or a point symbol is taken
  // there, and neither it nor the drags and release that follow reach the plot space; a legend
  // entry is selected when the release falls on the entry pressed. Answers whether the event was
  // used.
  bool pointerDown(QPointF graphPoint, const ChartPointerEvent& event);
  bool pointerDragged(QPointF graphPoint, const ChartPointerEvent& event);
  bool pointerUp(QPointF graphPoint, const ChartPointerEvent& event);
  // Wheel scrolling by a distance in points: moves the ranges when the plot space allows user
  // interaction.
  bool scrollWheel(QPointF delta);

  // Paints the graph laid out at `size` (points) into `target` of the device (device pixels);
  // without `annotations`, all but the plot area's annotations (a view that keeps the chart draws
  // them over it).
  void renderInto(QPaintDevice& device, const QRectF& target, QSizeF size,
                  bool annotations = true) const;
  // The renderer behind renderInto(), for drawing a render in steps.
  ChartRenderer& renderer() const;
  // The graph as an image at its size, one pixel per point.
  QImage imageOfLayer() const;
  // That image before anything is drawn: transparent, of the size rounded up to whole pixels; a
  // null image for an empty size.
  QImage emptyLayerImage() const;
  // The graph as a one-page PDF of its size in points.
  QByteArray dataForPDF() const;
  // The writer of that PDF into `device`: one page of `size` points, one device unit per point.
  static std::unique_ptr<QPdfWriter> pdfWriter(QIODevice& device, QSizeF size);

  // Called whenever something shown changed (the hosting view repaints).
  void setNeedsDisplay() override;
  void setDisplayCallback(std::function<void()> callback) {
    m_displayCallback = std::move(callback);
  }
  // Called when only the annotations changed; without this callback the display callback is.
  void setNeedsOverlayDisplay() override;
  void setOverlayDisplayCallback(std::function<void()> callback) {
    m_overlayDisplayCallback = std::move(callback);
  }

 private:
  // The layout at `size`, from the kept one where it is of that size; valid until the next call.
  const ChartGraphLayout& keptLayout(QSizeF size) const;
  ChartGraphLayout layoutAt(QSizeF size) const;
  // Y labels wider than the room the y title leaves them: the plot area moves right by what they
  // lack, away from the title, which stays where it stood.
  void makeRoomForTheYLabels(ChartGraphLayout& layout) const;
  // X labels centred on their ticks that would reach past the chart's left or right edge: the
  // plot area gives up the width they lack, down to `leastWidth`.
  void makeRoomForTheXLabels(ChartGraphLayout& layout, double leastWidth) const;
  // The bottom edge of the x labels and title, whichever is lower (y upward).
  double lowestTextBelowThePlotArea(const ChartGraphLayout& layout) const;
  // A legend along the bottom edge that would reach up to the x labels or title moves down, and
  // the plot area gives up the height that still lacks.
  void keepLegendClearOfTheXAxis(ChartGraphLayout& layout) const;

  QSizeF m_size;
  ChartPadding m_padding{20, 20, 20, 20};
  std::optional<ChartColor> m_fill;
  QString m_title;
  ChartTextStyle m_titleTextStyle;
  QPointF m_titleDisplacement;
  ChartPlotAreaFrame m_plotAreaFrame;
  ChartPlotSpace m_plotSpace;
  ChartAxis m_xAxis{ChartCoordinate::X};
  ChartAxis m_yAxis{ChartCoordinate::Y};
  QList<std::shared_ptr<ChartScatterPlot>> m_plots;
  std::shared_ptr<ChartLegend> m_legend;
  qint64 m_legendAnchor = 0;
  QPointF m_legendDisplacement;
  std::function<void()> m_displayCallback;
  std::function<void()> m_overlayDisplayCallback;
  mutable std::unique_ptr<ChartRenderer> m_renderer;
  // The last layout and its size, kept until the next change: hit tests, the zoom box and every
  // paint ask for it, and laying out formats every tick label.
  mutable std::optional<std::pair<QSizeF, ChartGraphLayout>> m_layout;

  enum class Press { None, Legend, Symbol, PlotSpace };
  Press m_press = Press::None;
  std::optional<qsizetype> m_pressedEntry;
};
