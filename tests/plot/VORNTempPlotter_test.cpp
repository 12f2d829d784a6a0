/*
 * Opens recordings through the plotter and checks what arrives at the far end: headers, legend,
 * the numbers handed to the chart, the y axis title and the exported text. Most tests go through
 * the window, which closePlot() ends; one reads into an XYPlotData without a window. Plots are
 * opened from fixture files, so the expected numbers are those files' own. Series are counted from
 * 0 in the order of the header's names, and so are the points within a series.
 */
#include "plot/VORNTempPlotter.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ZoneAndLocale.h"
#include "chart/ChartGraph.h"
#include "chart/ChartScatterPlot.h"
#include "platform/window/DelegatingWindow.h"

namespace {

// Asks for the number the way the chart does, by scatter plot and index. A series without a
// scatter plot gives -1, which fails the comparison instead of dereferencing null.
double y(VORNTempPlotter& plot, int series, std::size_t index) {
  const auto scatter = plot.chartGraph()->plotWithIdentifier(series);
  return scatter ? plot.numberForPlot(*scatter, ChartScatterField::Y, index) : -1;
}

double x(VORNTempPlotter& plot, int series, std::size_t index) {
  const auto scatter = plot.chartGraph()->plotWithIdentifier(series);
  return scatter ? plot.numberForPlot(*scatter, ChartScatterField::X, index) : -1;
}

std::shared_ptr<VORNTempPlotter> open(const char* name) {
  return VORNTempPlotter::initWithDataFile(
      QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/") + QLatin1String(name)),
      "VORN Plot - 7");
}

class VORNTempPlotterTest : public ::testing::Test {
 protected:
  // The recordings' dates carry no zone, and the expected reference date is a local time, so zone
  // and locale are fixed before each test.
  void SetUp() override { useZoneAndLocale("UTC", "en_US"); }
};

TEST_F(VORNTempPlotterTest, DefaultRecordingGivesTheDescriptionAndLegendOfARecordingPlot) {
  const auto plot = open("defaults.xls");
  EXPECT_EQ(plot->plotIdentifier(), "VORN Plot - 7");
  EXPECT_EQ(plot->window()->windowTitle(), "VORN Plot - 7");
  // Type 3 is the recording plot; only this type has its y axis retitled from the series.
  EXPECT_EQ(plot->plotType(), 3);
  EXPECT_TRUE(plot->window()->isVisible());

  const ZRK_XYPlotHeaders& h = plot->headers();
  EXPECT_EQ(h.plotTitle(), "VORN Plot: Lab 1");
  EXPECT_EQ(h.xAxisTitle(), "Date_Time");
  EXPECT_EQ(h.yAxisTitle(), "Temperature");
  EXPECT_EQ(h.graphNames(), QStringList({"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"}));
  // Type 0 is the date axis, the value that the word date_time gives in a plot block.
  EXPECT_EQ(h.xValueType(), 0);
  EXPECT_TRUE(h.dateFormat().isEmpty());
  EXPECT_TRUE(h.graphAutoFormat());
  EXPECT_FALSE(h.multiXValues());
  EXPECT_TRUE(h.activeSymbols());
  EXPECT_TRUE(h.showLegend());
  // Ends the test when the date is absent, because the next line dereferences it.
  ASSERT_TRUE(h.refDate());
  EXPECT_EQ(*h.refDate(), QDateTime(QDate(2019, 6, 4), QTime(10, 0)));

  const ZRK_XYLegend& l = plot->xylegend();
  EXPECT_EQ(l.legendTextStyle().fontName, "Helvetica");
  EXPECT_EQ(l.legendTextStyle().fontSize, 14.0);
  EXPECT_EQ(l.legendTextStyle().color, ChartColor::blackColor());
  EXPECT_EQ(l.legendTextStyle().textAlignment, 0);
  EXPECT_EQ(l.legendLineStyle().lineWidth, 1.5);
  EXPECT_EQ(l.legendLineStyle().lineColor, ChartColor::blueColor());
  EXPECT_EQ(l.cornerRadius(), 4.0);
  EXPECT_EQ(l.legendFillColor(), ChartColor::lightGrayColor());
  EXPECT_FALSE(l.legendVertical());
  EXPECT_EQ(l.legendAnchor(), 2);
  EXPECT_EQ(l.ledengDisplacement(), QPointF(-20, 20));
  EXPECT_EQ(l.swatchScale(), 0.5);
  EXPECT_EQ(l.marginScale(), 0.375);

  EXPECT_EQ(plot->maxPoints(), 3);
  // X is an offset in seconds from the reference date, not a date: 60 places the second point at
  // 10:01.
  EXPECT_EQ(x(*plot, 0, 1), 60.0);
  EXPECT_EQ(y(*plot, 4, 2), 51.0);
  plot->closePlot();
}

TEST_F(VORNTempPlotterTest, UnplottableFilesOpenWithAnEmptyDescription) {
  // An unplottable recording still gives a plotter with a visible window. Its headers stay empty,
  // so even the legend that a good recording shows is off.
  for (const char* name : {"three_records.xls", "all_off.xls", "missing.xls"}) {
    const auto plot = open(name);
    EXPECT_TRUE(plot->window()->isVisible()) << name;
    EXPECT_EQ(plot->headers().numberOfGraphs(), 0) << name;
    EXPECT_TRUE(plot->headers().plotTitle().isEmpty()) << name;
    EXPECT_FALSE(plot->headers().showLegend()) << name;
    EXPECT_EQ(plot->maxPoints(), 0) << name;
    plot->closePlot();
  }
}

TEST_F(VORNTempPlotterTest, ADeviceNameHoldingTheFieldSeparatorKeepsEachSeriesOnItsColumn) {
  const auto plot = open("name_fieldsep.xls");
  EXPECT_EQ(plot->headers().plotTitle(), "VORN Plot: Lab\tEast");
  EXPECT_EQ(plot->headers().xAxisTitle(), "Date_Time");
  EXPECT_EQ(plot->headers().graphNames(), QStringList({"TempC", "RelHum%"}));
  // The first record is the date, 21.0 and 49.0. If the tab inside the name counted as a column,
  // TempC would take its values from the wrong field.
  EXPECT_EQ(y(*plot, 0, 0), 21.0);
  EXPECT_EQ(y(*plot, 1, 0), 49.0);
  plot->closePlot();
}

TEST_F(VORNTempPlotterTest, ResumedRecordingsReadWithoutAWindowKeepTheHeadersNames) {
  const QStringList all = {"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"};
  // A line that ends early adds no point to the series beyond its end, so the counts may differ:
  // in resumed_mixed.xls four lines reach TempC and two reach the other columns.
  const struct {
    const char* file;
    QList<qsizetype> pointsPerSeries;
  } cases[] = {
      {"resumed_one_value.xls", {3, 0, 0, 0, 0}},
      {"resumed_three_values.xls", {3, 3, 3, 0, 0}},
      {"resumed_mixed.xls", {4, 2, 2, 2, 2}},
      {"short_first_line.xls", {4, 4, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    XYPlotData plot;
    // A failed read ends the test here, before the first point of series 0 is taken from a plot
    // that has none.
    ASSERT_TRUE(VORNTempPlotter::readRecording(
        QUrl::fromLocalFile(QStringLiteral(VORN_TEST_DATA "/plot/") + QLatin1String(c.file)),
        plot));
    EXPECT_EQ(plot.headers().graphNames(), all);
    EXPECT_EQ(plot.headers().xAxisTitle(), "Date_Time");
    QList<qsizetype> counts;
    for (const QList<PointRecord>& points : plot.plotPoints()) counts << points.size();
    EXPECT_EQ(counts, c.pointsPerSeries);
    // The first value column is TempC's, wherever the line ends.
    EXPECT_EQ(plot.plotPoints().at(0).first().yPlotKey, 21.0);
  }
}

TEST_F(VORNTempPlotterTest, ADeviceNameWithAColonIsCutAtIt) {
  const auto plot = open("name_colon.xls");
  EXPECT_EQ(plot->headers().plotTitle(), "VORN Plot: Lab");
  // The first colon ends the name, so the rest of it, "1", lands where Date_Time would stand.
  EXPECT_EQ(plot->headers().xAxisTitle(), "1");
  plot->closePlot();
}

TEST_F(VORNTempPlotterTest, OnlyARecordingPlotRetitlesItsYAxis) {
  const auto plot = open("defaults.xls");
  // This reference hides the helper y() for the rest of the test.
  ChartAxis& y = plot->chartGraph()->yAxis();
  EXPECT_EQ(plot->plotYAxisTitle(), "Temperature (Deg C, F), Rel. Humidity (%)");
  // A title that no series could produce shows whether SetYAxisTitle() wrote: it stays under type
  // 0 and is replaced once the type is 3 again.
  y.setTitle("Kept");
  plot->setPlotType(0);
  plot->SetYAxisTitle();
  EXPECT_EQ(y.title(), "Kept");
  plot->setPlotType(3);
  plot->SetYAxisTitle();
  EXPECT_EQ(y.title(), "Temperature (Deg C, F), Rel. Humidity (%)");
  plot->closePlot();
}

TEST_F(VORNTempPlotterTest, DataFileOfARecordingPlot) {
  QTemporaryDir dir;
  const auto plot = open("notag_crlf.xls");
  const QUrl location = QUrl::fromLocalFile(dir.filePath("points.txt"));
  plot->exportToDataFile(location);
  QFile file(location.toLocalFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The first line holds the plot title and then an x title and a name for each series. Data lines
  // leave the title's column empty and repeat the date before each value, written with six
  // decimals and an exponent: 21.0 becomes 2.100000e+01.
  EXPECT_EQ(file.readAll(),
            "VORN Plot: Lab 1\tDate_Time\tTempC\tDate_Time\tRelHum%\n"
            "\t06/04/2019 10:00:00\t2.100000e+01\t06/04/2019 10:00:00\t4.900000e+01\n"
            "\t06/04/2019 10:01:00\t2.200000e+01\t06/04/2019 10:01:00\t5.000000e+01\n"
            "\t06/04/2019 10:02:00\t2.300000e+01\t06/04/2019 10:02:00\t5.100000e+01\n");
  plot->closePlot();
}

}  // namespace
