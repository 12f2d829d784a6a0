/*
 * Loads recordings into XYPlotData by two routes, from a list of split records and from a
 * RecordSpanReader over the raw bytes, and requires the same result from both. Most tests build
 * headers, make a text and pass both to loadThroughBoth, then compare the returned plot with
 * literal values. Others look at thinning, at which sources a load empties, and at the axes, date
 * patterns and titles that follow from the limits. The dated tests depend on a fixed time zone and
 * language, which their fixture sets before each test.
 */
#include "plot/XYPlotData.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "ZoneAndLocale.h"
#include "chart/ChartTicks.h"
#include "ext/Dates.h"
#include "ext/Records.h"
#include "platform/text/MacRoman.h"
#include "plot/RecordSpanReader.h"
#include "plot/Thinning.h"

namespace {

// A minimum that has seen no value stands at this limit and a maximum at its negative, as the "no
// records" case expects.
constexpr double kLimit = XYPlotData::kNoDataLimit;

// The window-free plot data as a subclass sees it.
class Plotter : public XYPlotData {
 public:
  explicit Plotter(ZRK_XYPlotHeaders headers) { m_headers = std::move(headers); }
  const QList<QList<PointRecord>>& points() const { return dataPoints; }
  // The order is x minimum, x maximum, y minimum, y maximum; the literal lists in the tests rely
  // on it.
  QList<double> dataLimits() const {
    return {minimumValueForXData, maximumValueForXData, minimumValueForYData, maximumValueForYData};
  }
  // Tests pick entries by position: 0 and 1 are the axis ends, 2 is the distance between major
  // ticks, 3 and 4 are the decimals and 5 is the label style.
  QList<double> xAxis() const {
    return {minimumValueForXAxis, maximumValueForXAxis, majorIntervalLengthForX,
            minimumDecimalsForX,  maximumDecimalsForX,  double(xLabelNumberStyle)};
  }
  QList<double> yAxis() const {
    return {minimumValueForYAxis, maximumValueForYAxis, majorIntervalLengthForY,
            minimumDecimalsForY,  maximumDecimalsForY,  double(yLabelNumberStyle)};
  }
  bool loaded() const { return goodPlot; }
};

// With multiX each y cell has its own x cell before it; without it the first cell of a record is
// the x of every series.
ZRK_XYPlotHeaders numeric(const QStringList& names, bool multiX = false) {
  return ZRK_XYPlotHeaders::initWithPlotTitle("Lab", "x", "y", names, 1, QString(), true, {},
                                              multiX, true, true);
}

ZRK_XYPlotHeaders dated(const QStringList& names) {
  return ZRK_XYPlotHeaders::initWithPlotTitle("Lab", "Date_Time", "Temperature", names, 0, "", true,
                                              {}, false, true, true);
}

// Records as lines of tab-separated fields.
QByteArray textOf(const QList<QByteArrayList>& records) {
  QByteArray text;
  // The last record ends in a line feed too, and an empty list gives an empty text, which is how
  // the "no records" case reaches the loader.
  for (const QByteArrayList& record : records) text += record.join('\t') + '\n';
  return text;
}

// x equals the record's index, so a point's x tells which record it came from, and no two records
// are the same.
QByteArray numbered(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i)
    text += QByteArray::number(i) + '\t' + QByteArray::number(i % 17) + '\n';
  return text;
}

// Loads the text through the reader the recording plot uses and through the record list of the
// same fields; both must derive the same points, limits and axes. Answers the reader's load.
Plotter loadThroughBoth(const ZRK_XYPlotHeaders& headers, const QByteArray& text) {
  // Both routes get the same separators and flag, so a difference in the results comes from the
  // reading itself.
  QList<QStringList> list = KTStrLib::allocDatabase(MacRoman::decode(text), "\t", "\n", true);
  RecordSpanReader reader(text, "\t", "\n", true);
  Plotter fromList(headers);
  Plotter fromReader(headers);
  // Passing false leaves the list as it is; emptying the source is tested separately in
  // ThinningCounts.
  const bool listLoaded = fromList.loadPlotData(list, false);
  // These are EXPECT checks because the ASSERT macros return without a value, which does not
  // compile in a function that returns a Plotter. The comparisons are exact, with no tolerance for
  // rounding.
  EXPECT_EQ(fromReader.loadPlotData(reader, false), listLoaded);
  EXPECT_EQ(fromReader.loaded(), listLoaded);
  EXPECT_EQ(fromReader.points(), fromList.points());
  EXPECT_EQ(fromReader.dataLimits(), fromList.dataLimits());
  EXPECT_EQ(fromReader.xAxis(), fromList.xAxis());
  EXPECT_EQ(fromReader.yAxis(), fromList.yAxis());
  EXPECT_EQ(fromReader.headers().refDate(), fromList.headers().refDate());
  return fromReader;
}

// An x counts towards the limits even when its y gives no point. In the third case the record
// {"4", "-1e999"} raises the x maximum to 4, though only (1, 2) is plotted. The y of {"1e999",
// "3"} does not count, because its x is out of range, so y stays 2 to 2. With paired columns, the
// first record {"1", "10", " 2 ", " 20"} gives (1, 10) to a and (2, 20) to b.
TEST(PlotDataLoading, PointsAndLimitsPerSeries) {
  const struct {
    const char* name;
    ZRK_XYPlotHeaders headers;
    QList<QByteArrayList> records;
    // One list per series, in the order of the names; with no records even the outer list is
    // empty.
    QList<QList<PointRecord>> points;
    QList<double> limits;
  } cases[] = {
      {"one x column",
       numeric({"a", "b", "c"}),
       {
           {" 1", " 2.5e1 ", "-3", "4"},
           {"2", "5"},           // shorter: b and c get nothing, x still counts
           {"9", "", " ", ""},   // every y empty: only the x limits change
           {"3", "1E-1", "x7"},  // not a number reads as 0
       },
       {{{1, 25}, {2, 5}, {3, 0.1}}, {{1, -3}, {3, 0}}, {{1, 4}}},
       {1, 9, -3, 25}},
      {"paired x columns",
       numeric({"a", "b"}, true),
       {
           {"1", "10", " 2 ", " 20"},
           {"", "11", "3", ""},       // a pair with an empty cell gives nothing, moves no limit
           {"50", "-4"},              // b has no pair
           {"7", "1e999", "5", "2"},  // beyond a double: no point
       },
       {{{1, 10}, {50, -4}}, {{2, 20}, {5, 2}}},
       {1, 50, -4, 20}},
      {"a value beyond a double is no value",
       numeric({"a"}),
       {{"1", "2"}, {"1e999", "3"}, {"4", "-1e999"}},
       {{{1, 2}}},
       {1, 4, 2, 2}},
      {"no records", numeric({"a"}), {}, {}, {kLimit, -kLimit, kLimit, -kLimit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plotter plotter = loadThroughBoth(c.headers, textOf(c.records));
    EXPECT_EQ(plotter.loaded(), !c.records.isEmpty());
    EXPECT_EQ(plotter.points(), c.points);
    EXPECT_EQ(plotter.dataLimits(), c.limits);
  }
}

// The counts agree with a step of records / 2000 rounded down, plus the last record where the step
// misses it. 3999 gives step 1 and keeps everything. 4000 gives step 2, so indices 0, 2, ... 3998
// and then 3999 make 2001. 4001 ends on index 4000 by itself, and 6000 with step 3 again needs its
// last record added.
TEST(PlotDataLoading, ThinningCounts) {
  const struct {
    int records;
    qsizetype points;
  } cases[] = {{2000, 2000}, {3999, 3999}, {4000, 2001}, {4001, 2001}, {6000, 2001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    const QByteArray text = numbered(c.records);
    const QList<QStringList> all =
        KTStrLib::allocDatabase(MacRoman::decode(text), "\t", "\n", true);
    const QList<QStringList> kept = XYPlotData::trimObservations(all, 2000);
    EXPECT_EQ(kept.size(), c.points);
    EXPECT_EQ(kept.first(), all.first());
    EXPECT_EQ(kept.last(), all.last());
    // The last record must not be added a second time when the step already lands on it, as it
    // does with 4001 records.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), all.last()), 1);

    const Plotter plotter = loadThroughBoth(numeric({"a"}), text);
    const QList<PointRecord>& points = plotter.points().at(0);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_EQ(points.first().xPlotKey, 0);
    EXPECT_EQ(points.last().xPlotKey, c.records - 1);
    EXPECT_EQ(plotter.maxPoints(), c.points);

    // Clearing empties what was loaded: the caller's list or reader only when nothing was dropped.
    QList<QStringList> records = all;
    Plotter fromList(numeric({"a"}));
    ASSERT_TRUE(fromList.loadPlotData(records, true));
    EXPECT_EQ(records.isEmpty(), c.points == c.records);
    RecordSpanReader reader(text, "\t", "\n", true);
    Plotter fromReader(numeric({"a"}));
    ASSERT_TRUE(fromReader.loadPlotData(reader, true));
    EXPECT_EQ(reader.isEmpty(), c.points == c.records);
  }
  // A negative maximum means no thinning, so all ten records stay.
  EXPECT_EQ(XYPlotData::trimObservations(QList<QStringList>(10, {"1"}), -1).size(), 10);
}

TEST(PlotDataLoading, AnEmptyLoadLeavesTheAxesAsTheyWere) {
  Plotter plotter(numeric({"a", "b"}));
  // A good load comes first so that the axes hold values which a later empty load could spoil.
  RecordSpanReader one("1\t5\n3\t7\n", "\t", "\n", true);
  ASSERT_TRUE(plotter.loadPlotData(one, false));
  const QList<double> xAxis = plotter.xAxis();

  const Plotter empty = loadThroughBoth(numeric({"a", "b"}), QByteArray());
  EXPECT_FALSE(empty.loaded());
  EXPECT_TRUE(empty.points().isEmpty());
  EXPECT_EQ(empty.maxPoints(), 0);
  EXPECT_EQ(empty.xAxis(), (QList<double>{0, 0, 0, 0, 0, 0}));  // untouched

  // Separators alone make no record, so the load fails just as it does for an empty text.
  RecordSpanReader none(QByteArray("\n\n"), "\t", "\n", true);
  EXPECT_FALSE(plotter.loadPlotData(none, true));
  EXPECT_EQ(plotter.xAxis(), xAxis);
}

TEST(PlotDataLoading, AxesFromTheDataLimits) {
  Plotter plotter = loadThroughBoth(numeric({"a"}), "0\t20.5\n100\t25.25\n");
  // The x axis has seven intervals: 100 / 7 is 14.3, rounded up to 15, and 7 * 15 moves the upper
  // end to 105.
  EXPECT_EQ(plotter.xAxis(), (QList<double>{0, 105, 15, 1, 1, 1}));
  const QList<double> y = plotter.yAxis();
  // The y axis keeps the data limits as its ends and divides them into ten: (25.25 - 20.5) / 10 is
  // 0.475.
  EXPECT_DOUBLE_EQ(y[0], 20.5);
  EXPECT_DOUBLE_EQ(y[1], 25.25);
  EXPECT_DOUBLE_EQ(y[2], 0.475);
  EXPECT_EQ(y.mid(3), (QList<double>{2, 2, 1}));

  // Nothing visible: the axes keep their limits.
  plotter.setXAxisFromMinValue(kLimit, -kLimit);
  plotter.setYAxisFromMinValue(kLimit, -kLimit);
  EXPECT_EQ(plotter.xAxis(), (QList<double>{0, 105, 15, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(plotter.yAxis()[2], 0.475);

  // One x value and no y value at all: x widened by 1, y never had limits and gets those of 0.
  const Plotter lone = loadThroughBoth(numeric({"a"}), "5\t\n");
  const QList<double> x = lone.xAxis();
  EXPECT_EQ(x.mid(0, 2), (QList<double>{4, 6}));
  // The widened span of 2 is still divided by seven, but a step this small is not rounded up to a
  // whole number.
  EXPECT_DOUBLE_EQ(x[2], 2.0 / 7);
  EXPECT_EQ(x[3], 2);
  EXPECT_LT(lone.yAxis()[0], 0);
  EXPECT_GT(lone.yAxis()[1], 0);
  EXPECT_GT(lone.yAxis()[2], 0);
}

class DatedLoading : public ::testing::Test {
 protected:
  // Dates in the recordings carry no zone, so the expected times hold only in this one, and the
  // day and month names only in English.
  void SetUp() override { useZoneAndLocale("Europe/Berlin", "en_US"); }
};

TEST_F(DatedLoading, SecondsAfterTheReferenceDate) {
  ZRK_XYPlotHeaders headers = dated({"TempC"});
  headers.setRefDate(local(2019, 6, 4, 12));
  const Plotter plotter = loadThroughBoth(
      headers, "06/04/2019 12:00:30\t21\n06/04/2019 11:59:00\t22\nno date here\t23\n");
  // A reference date set beforehand is kept, so an earlier record gets a negative x: 11:59:00 is
  // 60 seconds before noon. A cell that is not a date gives x 0, and its y is still plotted.
  EXPECT_EQ(plotter.points().at(0), (QList<PointRecord>{{30, 21}, {-60, 22}, {0, 23}}));
  EXPECT_EQ(plotter.timeIntervalSinceRef("06/04/2019 13:00:00"), 3600);
  EXPECT_EQ(plotter.xValueFromData("nonsense"), 0);
}

TEST_F(DatedLoading, WithoutReferenceDateCountsFromTheFirstRecord) {
  const Plotter fromFirst =
      loadThroughBoth(dated({"TempC"}), "06/04/2019 12:00:00\t21\n06/04/2019 12:10:00\t22\n");
  EXPECT_EQ(fromFirst.headers().refDate(), local(2019, 6, 4, 12));
  EXPECT_EQ(fromFirst.points().at(0), (QList<PointRecord>{{0, 21}, {600, 22}}));

  const Plotter fromEpoch =
      loadThroughBoth(dated({"TempC"}), "first\t21\n01/01/1970 01:00:10\t22\n");
  // The first record has no readable date, so counting starts at the epoch. Berlin was one hour
  // ahead of UTC then, which makes 01:00:10 local time 10 seconds.
  EXPECT_EQ(fromEpoch.headers().refDate(), QDateTime::fromSecsSinceEpoch(0));
  EXPECT_EQ(fromEpoch.points().at(0), (QList<PointRecord>{{0, 21}, {10, 22}}));
}

// The pattern follows the axis and not the data. 595 / 7 is exactly 85, so the axis ends at 595
// and shows seconds. 600 / 7 rounds up to 86, the axis ends at 602, and that is past the 600
// second boundary. For the year case, 210 days after June 4 is December 31, and one day more is
// January 1.
TEST_F(DatedLoading, LabelPatternAndTitleFollowTheAxis) {
  const QDateTime ref = local(2019, 6, 4, 12);
  const struct {
    const char* name;
    double lo, hi;  // data seconds after the reference date
    QString pattern, title;
  } cases[] = {
      {"axis 0..595", 0, 595, "h:mm:ss a", "Lab\nTuesday June 04, 2019"},
      {"data 0..600 give axis 0..602", 0, 600, "h:mm a", "Lab\nTuesday June 04, 2019"},
      {"across midnight", 11 * 3600, 13 * 3600, "ccc d\nh:mm a", "Lab\nJune 4 through 5, 2019"},
      {"across the year", 210 * 86400.0, 211 * 86400.0, "ccc\nh:mm a\nMM/dd/yyyy",
       "Lab\nDecember 2019 through January 2020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZRK_XYPlotHeaders headers = dated({"TempC"});
    headers.setRefDate(ref);
    const QString format = QStringLiteral("MM/dd/yyyy HH:mm:ss");
    const QByteArray text =
        (KTStrLib::stringFromDateFormat(ref.addSecs(qint64(c.lo)), format) + "\t1\n" +
         KTStrLib::stringFromDateFormat(ref.addSecs(qint64(c.hi)), format) + "\t2\n")
            .toLatin1();
    const Plotter plotter = loadThroughBoth(headers, text);
    EXPECT_EQ(plotter.xAxisDateTimeFormat(), c.pattern);
    EXPECT_EQ(plotter.plotTitle(), c.title);
  }
  // The 600 and 601 second boundary itself, on axis limits set directly.
  ZRK_XYPlotHeaders headers = dated({"TempC"});
  headers.setRefDate(ref);
  Plotter plotter(headers);
  plotter.setXAxisFromMinValue(0, 595);  // 0..595 in 85 s steps: the span stays 595
  EXPECT_EQ(plotter.xAxisDateTimeFormat(), "h:mm:ss a");
  // Nothing loaded: the description's title as it is.
  EXPECT_EQ(plotter.plotTitle(), "Lab");
}

// The x labels of the axis as it stands, tick by tick.
QStringList xLabels(const Plotter& plotter) {
  const QList<double> axis = plotter.xAxis();
  // The range is given as start and length, not as start and end. Ticks lie on multiples of the
  // interval rather than being counted from the start: with 0.9 the axis from 565 has its first
  // tick at 565.2.
  const ChartTicks ticks = ChartTicks::fixedInterval({axis[0], axis[1] - axis[0]}, axis[2], 0);
  const std::shared_ptr<ChartTimeFormatter> formatter = plotter.xAxisTimeFormatter();
  QStringList labels;
  for (double tick : ticks.major) labels << formatter->stringForValue(tick);
  return labels;
}

// In the first case, ticks at 567.0 and 567.9 would both read 12:09:27 in whole seconds, so tenths
// are added; ticks a whole second apart need none. Fractions are cut off and not rounded: on the 3
// s axis the tick at 6/7, or 0.857, reads 00.8.
TEST_F(DatedLoading, NeighbouringLabelsNeverReadTheSame) {
  ZRK_XYPlotHeaders headers = dated({"TempC"});
  headers.setRefDate(local(2019, 6, 4, 12));
  const struct {
    const char* name;
    double lo, hi;  // x axis from these values, seconds after noon
    QString pattern;
    QStringList labels;  // empty: only told apart
  } cases[] = {
      {"6.3 s: ticks 0.9 s apart",
       565,
       571.3,
       "h:mm:ss.S a",
       {"12:09:25.2 PM", "12:09:26.1 PM", "12:09:27.0 PM", "12:09:27.9 PM", "12:09:28.8 PM",
        "12:09:29.7 PM", "12:09:30.6 PM"}},
      {"3 s span",
       0,
       3,
       "h:mm:ss.S a",
       {"12:00:00.0 PM", "12:00:00.4 PM", "12:00:00.8 PM", "12:00:01.2 PM", "12:00:01.7 PM",
        "12:00:02.1 PM", "12:00:02.5 PM", "12:00:03.0 PM"}},
      {"a quarter second", 565, 565.25, "h:mm:ss.SS a", {}},
      {"5 s across midnight",
       12 * 3600 - 2,
       12 * 3600 + 3,
       "ccc d\nh:mm:ss.S a",
       {"Tue 4\n11:59:58.5 PM", "Tue 4\n11:59:59.2 PM", "Wed 5\n12:00:00.0 AM",
        "Wed 5\n12:00:00.7 AM", "Wed 5\n12:00:01.4 AM", "Wed 5\n12:00:02.1 AM",
        "Wed 5\n12:00:02.8 AM"}},
      // Labels that differ keep the pattern as it is.
      {"7 s: whole-second ticks",
       565,
       572,
       "h:mm:ss a",
       {"12:09:25 PM", "12:09:26 PM", "12:09:27 PM", "12:09:28 PM", "12:09:29 PM", "12:09:30 PM",
        "12:09:31 PM", "12:09:32 PM"}},
      {"an hour", 0, 3600, "h:mm a", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plotter plotter(headers);
    plotter.setXAxisFromMinValue(c.lo, c.hi);
    EXPECT_EQ(plotter.xAxisDateTimeFormat(), c.pattern);
    const QStringList labels = xLabels(plotter);
    if (!c.labels.isEmpty()) {
      EXPECT_EQ(labels, c.labels);
    }
    // With fewer than two labels the loop below would compare nothing and still pass.
    ASSERT_GE(labels.size(), 2);
    for (qsizetype i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << i;
  }
}

// Readings that share one time stamp give an x axis widened around it; its ticks, a fraction of a
// second apart, carry tenths.
TEST_F(DatedLoading, OneTimeStampGivesTenths) {
  const Plotter plotter = loadThroughBoth(
      dated({"TempC"}),
      "06/04/2019 12:00:00\t21\n06/04/2019 12:00:00\t22\n06/04/2019 12:00:00\t23\n");
  EXPECT_EQ(plotter.xAxisDateTimeFormat(), "h:mm:ss.S a");
  // The labels on both sides of noon fit ticks about 1/7 s apart, again with the fraction cut off:
  // 3/7 is 0.428 and reads .4.
  EXPECT_EQ(xLabels(plotter), (QStringList{"11:59:59.4 AM", "11:59:59.5 AM", "11:59:59.7 AM",
                                           "11:59:59.8 AM", "12:00:00.0 PM", "12:00:00.1 PM",
                                           "12:00:00.2 PM", "12:00:00.4 PM", "12:00:00.5 PM"}));
}

TEST(PlotDataLoading, NumericTitleUnchanged) {
  const Plotter plotter = loadThroughBoth(numeric({"a"}), "0\t1\n1e6\t2\n");
  EXPECT_EQ(plotter.plotTitle(), "Lab");
}

// A recording of a few thousand lines with mixed line ends, read as the recording plot reads it.
QByteArray mixedRecording(int lines) {
  // The fixed seed makes every run produce the same mix of line ends.
  QRandomGenerator random(7);
  const QByteArray ends[] = {"\n", "\r\n", "\r", "\n\n"};
  QByteArray text = "Lab:Date_Time\tTempC\tRelHum%\n";
  for (int i = 0; i < lines; ++i) {
    // Every fifth humidity cell is blank, so the second series has fewer points than the first and
    // the two routes must agree on which ones are absent.
    text += QByteArray::number(i) + "\t" + QByteArray::number(20 + (i % 50) / 10.0) + "\t" +
            (i % 5 ? QByteArray::number(40 + i % 9) : QByteArray(" ")) +
            ends[random.bounded(int(std::size(ends)))];
  }
  return text;
}

TEST(PlotDataLoading, ThinnedReadingEqualsReadingEverything) {
  for (const QString& recordSep : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
    SCOPED_TRACE(recordSep.size());
    // Only about a quarter of the lines end in "\r\n", so with that separator 20000 lines leave
    // roughly 5000 records, still enough to be thinned. The other line ends then stay inside the
    // records.
    const QByteArray bytes = mixedRecording(20000);
    // A carriage return before the record separator belongs to the line ending.
    QList<QStringList> everything = KTStrLib::allocDatabase(
        MacRoman::decode(bytes).replace(u'\r' + recordSep, recordSep), "\t", recordSep, true);
    // The heading goes from both sources before they are compared, or its text would be plotted as
    // a record with x 0. With "\r\n" as separator this first record also holds any lines up to the
    // first such ending.
    everything.removeFirst();
    RecordSpanReader reader(bytes, "\t", recordSep, true);
    reader.removeFirst();
    ASSERT_EQ(reader.count(), everything.size());
    ASSERT_GT(everything.size(), 4000);  // thinning takes effect
    const QList<QStringList> thinned = XYPlotData::trimObservations(everything, 2000);
    // Thinning gives indices only, so the reader can fetch just the kept records; they must be the
    // ones that trimObservations keeps.
    const Thinning thinning(reader.count(), 2000);
    ASSERT_EQ(thinning.size(), thinned.size());
    for (qsizetype k = 0; k < thinning.size(); ++k)
      ASSERT_EQ(reader.record(thinning.index(k)), thinned.at(k)) << k;

    Plotter fromList(numeric({"TempC", "RelHum%"}));
    Plotter fromReader(numeric({"TempC", "RelHum%"}));
    ASSERT_TRUE(fromList.loadPlotData(everything, true));
    ASSERT_TRUE(fromReader.loadPlotData(reader, true));
    EXPECT_EQ(fromReader.points(), fromList.points());
    EXPECT_EQ(fromReader.dataLimits(), fromList.dataLimits());
    EXPECT_EQ(fromReader.xAxis(), fromList.xAxis());
    EXPECT_EQ(fromReader.yAxis(), fromList.yAxis());
    // Thinned: neither the caller's list nor the reader is emptied.
    EXPECT_FALSE(everything.isEmpty());
    EXPECT_FALSE(reader.isEmpty());
  }
  RecordSpanReader whole(mixedRecording(50), "\t", "\n", true);
  Plotter plotter(numeric({"TempC", "RelHum%"}));
  ASSERT_TRUE(plotter.loadPlotData(whole, true));
  EXPECT_TRUE(whole.isEmpty());  // nothing dropped: the reader itself was loaded and emptied
}

}  // namespace
