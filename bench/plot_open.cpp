// Opening a recording plot: reading, splitting, thinning and loading a long recording file as the
// recording plot does, timed against a plain C++ pass over the same file (read the bytes, find the
// line starts, keep every stride-th line as thinning would, parse the kept lines' numbers).
// Targets for 1 M lines: at most 3 times the plain pass, peak memory at most 2.5 times the file.
//
//   plot_open [folder]    writes the files into the folder (default: the temporary folder)
//
// Each pass runs in a child process of its own, so each peak resident size is that pass's alone.
// "plot ms" is reading to loaded points (the ratio's numerator); "render ms" is the chart's first
// drawing into an image of a window's size, after the set-up, and "with render" the ratio of both
// to the plain pass; the plot's peak includes both.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unicode/locid.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "chart/ChartGraph.h"
#include "ext/Dates.h"
#include "ext/Files.h"
#include "ext/Records.h"
#include "ext/Text.h"
#include "plot/RecordSpanReader.h"
#include "plot/RecordingText.h"
#include "plot/Thinning.h"
#include "plot/ZRK_XYPlotter.h"

namespace {

constexpr qint64 kMaxObs = ZRK_XYPlotter::kMaxObservations;

// A recording in the writer's factory format: LF and tab, all five columns, "%1.4f" values.
bool writeRecording(const QString& path, long lines) {
  std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!f) return false;
  std::fputs("VORNName<sepcodes 0A,09>:Date_Time\tTempC\tTempF\tDewPtC\tDewPtF\tRelHum%\n", f);
  std::tm start{};
  start.tm_year = 2026 - 1900;
  start.tm_mon = 2;
  start.tm_mday = 1;
  start.tm_hour = 8;
  const std::time_t t0 = timegm(&start);
  for (long i = 0; i < lines; ++i) {
    const std::time_t t = t0 + i * 15;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // A daily cycle on a slow drift, as a room's temperature and humidity go.
    const double day = 2 * M_PI * double(i) / 5760.0;
    const double c = 21.5 + 3 * std::sin(day) + 2 * std::sin(day / 90.0);
    const double rh = 45 + 10 * std::cos(day) - 5 * std::sin(day / 90.0);
    const double dp = c - (100 - rh) / 5;
    std::fprintf(f, "%02d/%02d/%04d %02d:%02d:%02d\t%1.4f\t%1.4f\t%1.4f\t%1.4f\t%1.4f\n",
                 tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, c,
                 c * 9 / 5 + 32, dp, dp * 9 / 5 + 32, rh);
  }
  return std::fclose(f) == 0;
}

long peakResidentKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The best of `runs` timings of `pass`, in milliseconds.
double bestOf(int runs, const std::function<void()>& pass) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// The plain pass: bytes, line starts, every stride-th line and the last, their numbers parsed.
double baselinePass(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::vector<char> bytes(std::size_t(std::max(size, 0L)));
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  bytes.resize(got);

  std::vector<std::size_t> starts;
  const char* data = bytes.data();
  const char* end = data + bytes.size();
  for (const char* p = data; p < end;) {
    starts.push_back(std::size_t(p - data));
    const void* nl = std::memchr(p, '\n', std::size_t(end - p));
    p = nl ? static_cast<const char*>(nl) + 1 : end;
  }
  const long records = long(starts.size()) - 1;  // after the header
  const Thinning thinning(records, kMaxObs);
  double checksum = 0;
  for (qsizetype k = 0; k < thinning.size(); ++k) {
    const std::size_t at = starts[std::size_t(thinning.index(k)) + 1];
    const char* p = data + at;
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    if (!lineEnd) lineEnd = end;
    int date[6] = {};
    for (int& part : date) {
      const auto r = std::from_chars(p, lineEnd, part);
      p = r.ptr + 1;
    }
    std::tm tm{};
    tm.tm_mon = date[0] - 1;
    tm.tm_mday = date[1];
    tm.tm_year = date[2] - 1900;
    tm.tm_hour = date[3];
    tm.tm_min = date[4];
    tm.tm_sec = date[5];
    tm.tm_isdst = -1;
    checksum += double(std::mktime(&tm));
    --p;
    while (p < lineEnd) {
      double value = 0;
      const auto r = std::from_chars(p + 1, lineEnd, value);
      checksum += value;
      p = r.ptr;
    }
  }
  return checksum;
}

// The recording plot's reading, then its loading.
class RecordingPlot : public ZRK_XYPlotter {
 public:
  bool read(const QString& path) {
    RecordingText text = RecordingText::fromFile(path);
    const QString tag = text.textBetween(QStringLiteral("<sepcodes"), QStringLiteral(">"), "");
    QString recordSep;
    QString fieldSep = QStringLiteral("\t");
    if (!tag.isEmpty()) {
      const QStringList codes = KTStrLib::allocRecord(tag, QStringLiteral(","), true);
      recordSep = KTStrLib::StringFromHexString(KTStrLib::recordField(codes, 0));
      if (codes.size() > 1) fieldSep = KTStrLib::StringFromHexString(codes.at(1));
      text.removeSeparatorTag();
    } else {
      recordSep = KTStrLib::lineEndingOfFileSystemItem(path);
    }
    RecordSpanReader records(text.takeBytes(), fieldSep, recordSep, true);
    goodPlot = records.count() >= 4 && records.record(0).size() >= 2;
    if (!goodPlot) return false;
    const QStringList header = records.record(0);
    const QStringList title = KTStrLib::allocRecord(header.at(0), QStringLiteral(":"), true);
    records.removeFirst();
    m_headers = ZRK_XYPlotHeaders::initWithPlotTitle(
        QStringLiteral("VORN Plot: ") + KTStrLib::recordField(title, 0),
        KTStrLib::recordField(title, 1), QStringLiteral("Temperature"), header.mid(1), 0,
        QStringLiteral(""), true, {}, false, true, true);
    m_headers.setRefDate(
        KTStrLib::dateFromStringFormat(KTStrLib::recordField(records.record(0), 0), ""));
    return loadPlotData(records, true);
  }
  qint64 points() const { return maxPoints(); }

  // The chart set up as the plot window does, drawn once into an image of a window's size.
  QImage render() {
    setupGraph();
    setupAxes();
    setupScatterPlots();
    setupLegend();
    graph->setBounds(QRectF(0, 0, 1000, 700));
    return graph->imageOfLayer();
  }
};

int child(const QString& mode, const QString& path, int runs) {
  double ms = 0;
  double renderMs = 0;
  double check = 0;
  if (mode == "--baseline") {
    ms = bestOf(runs, [&] { check += baselinePass(path.toStdString()); });
  } else {
    ms = bestOf(runs, [&] {
      RecordingPlot plot;
      plot.read(path);
      check += double(plot.points());
    });
    renderMs = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
      RecordingPlot plot;
      plot.read(path);
      renderMs = std::min(renderMs, bestOf(1, [&] { check += plot.render().width(); }));
    }
  }
  std::printf("%.3f %ld %.3f %.0f\n", ms, peakResidentKB(), renderMs, check);
  return 0;
}

struct Figures {
  double ms = 0;
  double peakMB = 0;
  double renderMs = 0;
};

Figures runChild(const QString& self, const QString& mode, const QString& path, int runs) {
  QProcess process;
  process.start(self, {mode, path, QString::number(runs)});
  process.waitForFinished(-1);
  const QStringList parts = QString::fromLatin1(process.readAllStandardOutput()).split(' ');
  return {parts.value(0).toDouble(), parts.value(1).toDouble() / 1024.0, parts.value(2).toDouble()};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args.at(1).startsWith("--"))
    return child(args.at(1), args.at(2), args.at(3).toInt());

  QTemporaryDir temporary;
  const QString folder = args.size() > 1 ? args.at(1) : temporary.path();
  std::printf("Recording plot opening against a plain C++ pass (best of several runs)\n");
  std::printf("%9s %8s %12s %9s %7s %10s %13s %12s %12s %10s\n", "lines", "file MB", "baseline ms",
              "plot ms", "ratio", "render ms", "with render", "base peak MB", "plot peak MB",
              "peak/file");
  for (const long lines : {100000L, 1000000L}) {
    const QString path = QDir(folder).filePath(QStringLiteral("plot_open_%1.txt").arg(lines));
    if (!writeRecording(path, lines)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    const double fileMB = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    const int runs = lines > 100000 ? 3 : 5;
    const Figures base = runChild(app.applicationFilePath(), "--baseline", path, runs);
    const Figures plot = runChild(app.applicationFilePath(), "--plot", path, runs);
    std::printf("%9ld %8.1f %12.1f %9.1f %7.2f %10.1f %13.2f %12.1f %12.1f %10.2f\n", lines, fileMB,
                base.ms, plot.ms, plot.ms / base.ms, plot.renderMs,
                (plot.ms + plot.renderMs) / base.ms, base.peakMB, plot.peakMB,
                plot.peakMB / fileMB);
    QFile::remove(path);
  }
  return 0;
}
