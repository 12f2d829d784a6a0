#pragma once

// Charts set up as the recording plot sets up its window (fonts, paddings, axis styles, curved
// series with symbols, a legend), over generated data, for the image tests.

#include "chart/ChartAnnotation.h"
#include "chart/ChartGraph.h"
#include "chart/ChartLegend.h"
#include "chart/ChartNumberFormatter.h"
#include "chart/ChartScatterDataSource.h"
#include "chart/ChartScatterPlot.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>

namespace chart_fixture {

struct SeriesSource : ChartScatterDataSource {
  QList<QList<QPointF>> series;
  std::size_t numberOfRecordsForPlot(const ChartScatterPlot& plot) override {
    return std::size_t(series.value(plot.identifier().toInt()).size());
  }
  double numberForPlot(const ChartScatterPlot& plot, ChartScatterField field,
                       std::size_t index) override {
    const QPointF p = series[plot.identifier().toInt()][qsizetype(index)];
    return field == ChartScatterField::X ? p.x() : p.y();
  }
};

inline ChartTextStyle centred(const QString& font, double size) {
  ChartTextStyle style;
  style.fontName = font;
  style.fontSize = size;
  style.textAlignment = ChartTextAlignmentCenter;
  return style;
}

inline std::shared_ptr<ChartNumberFormatter> digits(int n) {
  auto f = std::make_shared<ChartNumberFormatter>();
  f->setMinimumFractionDigits(n);
  f->setMaximumFractionDigits(n);
  return f;
}

// Five series: an hour of readings a minute apart (smooth), or 2001 jagged points each, as thinning
// keeps every n-th record of a noisy million-line file.
inline QList<QList<QPointF>> recordingSeries(bool dense) {
  QList<QList<QPointF>> out(5);
  const int n = dense ? 2001 : 61;
  for (int s = 0; s < 5; ++s) {
    const double base = 20 + 12 * s;
    for (int i = 0; i < n; ++i) {
      const double x = dense ? i * 1.8 : i * 60.0;
      double y = base + 4 * std::sin(i * (dense ? 0.004 : 0.12) + s);
      if (dense) y += ((i * 7919 + s * 31) % 97) / 97.0 * 6 * (i % 2 ? 1 : -1);
      out[s] << QPointF(x, y);
    }
  }
  return out;
}

// A graph of 960 x 592 with the recording plot's look, ranged over its data.
struct RecordingChart {
  ChartGraph graph{QRectF(0, 0, 960, 592)};
  SeriesSource source;
  QList<std::shared_ptr<ChartScatterPlot>> plots;

  explicit RecordingChart(bool dense) {
    graph.applyPlainWhiteTheme();
    graph.setPadding({0, 20, 0, 40});
    graph.plotAreaFrame().setPadding({110, 40, 40, 85});
    graph.plotAreaFrame().setBorderLineStyle(std::nullopt);
    graph.setTitle(QStringLiteral("VORN Plot: Lab\nFriday December 18, 2026"));
    graph.setTitleTextStyle(centred(QStringLiteral("Helvetica-Bold"), 18));
    graph.setTitleDisplacement({0, 16});
    source.series = recordingSeries(dense);
    const double xMax = source.series[0].last().x();
    setRanges({0, xMax}, {0, 90});
    for (ChartAxis* axis : {&graph.xAxis(), &graph.yAxis()}) {
      const bool x = axis == &graph.xAxis();
      axis->setTitle(x ? QStringLiteral("Date_Time") : QStringLiteral("Temperature (C)"));
      axis->setTitleOffset(x ? 65 : 80);
      axis->setTitleTextStyle(centred(QStringLiteral("Helvetica-Bold"), 16));
      axis->setLabelOffset(5);
      axis->setLabelTextStyle(centred(QStringLiteral("Courier-Bold"), 14));
      axis->setLabelFormatter(digits(x ? 0 : 1));
      axis->setMinorTicksPerInterval(x ? 5 : 1);
      axis->setMajorGridLineStyle(
          ChartLineStyle{1.0, ChartColor::blackColor().colorWithAlphaComponent(0.5)});
      axis->setAxisLineStyle(ChartLineStyle{2.0, ChartColor::blackColor()});
    }
    const ChartColor colors[] = {ChartColor::redColor(), ChartColor::blueColor(),
                                 ChartColor(0, 0.6, 0), ChartColor::orangeColor(),
                                 ChartColor::purpleColor()};
    const char* names[] = {"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"};
    for (int i = 0; i < 5; ++i) {
      auto plot = std::make_shared<ChartScatterPlot>();
      plot->setIdentifier(i);
      plot->setTitle(QString::fromLatin1(names[i]));
      plot->setDataLineStyle(ChartLineStyle{1.75, colors[i]});
      plot->setInterpolation(ChartScatterInterpolation::Curved);
      ChartPlotSymbol symbol = ChartPlotSymbol::withShape(ChartSymbolShape::Ellipse);
      symbol.size = QSizeF(6, 6);
      symbol.lineStyle = ChartLineStyle{0.875, colors[i]};
      symbol.fill = colors[i].colorWithAlphaComponent(0.5);
      plot->setPlotSymbol(symbol);
      plot->setDataSource(&source);
      graph.addPlot(plot);
      plots << plot;
    }
    auto legend = std::make_shared<ChartLegend>(graph.allPlots());
    ChartTextStyle text = centred(QStringLiteral("Helvetica"), 14);
    legend->setTextStyle(text);
    legend->setBorderLineStyle(ChartLineStyle{1, ChartColor::blackColor()});
    legend->setFill(ChartColor::whiteColor());
    legend->setCornerRadius(5);
    legend->setNumberOfRows(1);
    legend->setSwatchSize({7, 7});
    legend->setRowMargin(5.25);
    legend->setColumnMargin(5.25);
    legend->setPadding({5.25, 5.25, 5.25, 5.25});
    graph.setLegend(legend);
    graph.setLegendAnchor(1);
    graph.setLegendDisplacement({0, 8});
  }

  void setRanges(QPointF x, QPointF y) {
    graph.defaultPlotSpace().setXRange({x.x(), x.y() - x.x()});
    graph.defaultPlotSpace().setYRange({y.x(), y.y() - y.x()});
    graph.xAxis().setMajorIntervalLength((x.y() - x.x()) / 6);
    graph.yAxis().setMajorIntervalLength((y.y() - y.x()) / 6);
    graph.xAxis().setTitleLocation((x.x() + x.y()) / 2);
    graph.yAxis().setTitleLocation((y.x() + y.y()) / 2);
  }
};

// The reference charts by name: each builds the chart and hands it to `use`.
template <typename Use>
void eachReferenceChart(Use use) {
  {
    RecordingChart c(false);
    use(QStringLiteral("default"), c);
  }
  {
    RecordingChart c(true);
    use(QStringLiteral("dense"), c);
  }
  {
    RecordingChart c(true);
    const double xMax = c.source.series[0].last().x();
    c.setRanges({xMax / 3, 2 * xMax / 3}, {10, 80});
    use(QStringLiteral("zoomed"), c);
  }
  {
    RecordingChart c(false);
    c.plots[2]->setHidden(true);
    use(QStringLiteral("hidden_series"), c);
  }
  {
    RecordingChart c(false);
    ChartTextLayer text;
    text.text = QStringLiteral("DewPtC\n1200, 46.3");
    text.textStyle = centred(QStringLiteral("Helvetica-Bold"), 12);
    auto label = std::make_shared<ChartAnnotation>(c.source.series[2][20], text);
    label->setDisplacement({0, 20});
    c.graph.plotArea().addAnnotation(label);
    use(QStringLiteral("value_label"), c);
  }
}

// The largest difference of any channel, alpha included, between the same pixels of two images
// of the same size and 32-bit format.
inline int largestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      largest = std::max(
          {largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
           std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
    }
  }
  return largest;
}

// Whether two images differ only by anti-aliasing: every pixel of each has, within one pixel of
// the same place in the other, a pixel no channel of which is more than `tolerance` away. Answers
// the number of pixels that have none.
inline qsizetype pixelsBeyondAntialiasing(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return a.width() * qsizetype(a.height()) + 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  auto near = [tolerance](QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) <= tolerance &&
           std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(q)) <= tolerance;
  };
  auto covered = [&](const QImage& from, const QImage& in, int px, int py) {
    const QRgb p = from.pixel(px, py);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= in.width() || qy >= in.height()) continue;
        if (near(p, in.pixel(qx, qy))) return true;
      }
    }
    return false;
  };
  qsizetype bad = 0;
  for (int py = 0; py < x.height(); ++py) {
    for (int px = 0; px < x.width(); ++px) {
      if (!covered(x, y, px, py) || !covered(y, x, px, py)) ++bad;
    }
  }
  return bad;
}

}  // namespace chart_fixture
