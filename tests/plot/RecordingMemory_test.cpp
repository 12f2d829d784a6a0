// What reading a recording for its plot holds in memory, counted by this program's own malloc, and
// what becomes of it when memory runs out. The sanitizers own malloc: under them it skips.
#include <malloc.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <limits>
#include <new>

#include "plot/RecordingPlotReader.h"
#include "plot/VORNTempPlotter.h"
#include "plot/XYPlotData.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_OWN_MALLOC 0
#endif
#endif
#if !defined(VORN_OWN_MALLOC) && defined(__SANITIZE_ADDRESS__)
#define VORN_OWN_MALLOC 0
#endif
#ifndef VORN_OWN_MALLOC
#define VORN_OWN_MALLOC 1
#endif

namespace {

// Bytes held through malloc now and at the highest point since the count was reset, and the size
// above which an allocation fails, as on a machine whose memory is spent.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};
std::atomic<std::size_t> largestAllowed{std::numeric_limits<std::size_t>::max()};

}  // namespace

#if VORN_OWN_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

namespace {

void added(void* p, long long freed = 0) {
  const long long now = live += static_cast<long long>(p ? malloc_usable_size(p) : 0) - freed;
  long long high = peak.load();
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
}

long long held(void* p) { return p ? static_cast<long long>(malloc_usable_size(p)) : 0; }

}  // namespace

void* malloc(std::size_t size) {
  if (size > largestAllowed) return nullptr;
  void* p = __libc_malloc(size);
  added(p);
  return p;
}

void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > largestAllowed / size) return nullptr;
  void* p = __libc_calloc(count, size);
  added(p);
  return p;
}

void* realloc(void* old, std::size_t size) {
  if (size > largestAllowed) return nullptr;
  const long long before = held(old);
  void* p = __libc_realloc(old, size);
  if (p || size == 0) added(p, before);
  return p;
}

void* memalign(std::size_t alignment, std::size_t size) {
  if (size > largestAllowed) return nullptr;
  void* p = __libc_memalign(alignment, size);
  added(p);
  return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* p = memalign(alignment, size);
  if (!p && size) return ENOMEM;
  *out = p;
  return 0;
}

void free(void* p) {
  live -= held(p);
  __libc_free(p);
}
}
#endif

namespace {

// The highest number of bytes malloc held during `run` beyond what it held before.
template <typename Run>
long long peakOf(Run run) {
  peak = live.load();
  const long long before = live;
  run();
  return peak - before;
}

// A recording of three short data lines and one more that is a single field of `filler` repeated
// to `size` bytes, standing in the x column or, after a date, in the first y column.
QByteArray recordingWithOneLongField(const QByteArray& filler, bool inYColumn, qsizetype size) {
  const QByteArray line = "6/4/19 1:45:10 PM\t20.0\t68.0\n";
  return "Lab<sepcodes 0A,09>:Date_Time\tTempC\tTempF\n" + line +
         (inYColumn ? "6/4/19 1:46:10 PM\t" : "") + filler.repeated(size / filler.size()) + "\n" +
         line + line;
}

class RecordingMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VORN_OWN_MALLOC) GTEST_SKIP() << "the sanitizers own malloc";
  }
  void TearDown() override { largestAllowed = std::numeric_limits<std::size_t>::max(); }

  QUrl write(const QByteArray& bytes) {
    QFile file(m_folder.filePath("recording.xls"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QUrl::fromLocalFile(file.fileName());
  }

  QTemporaryDir m_folder;
};

TEST_F(RecordingMemory, ALongFieldIsReadWithoutCopyingIt) {
  // Far longer than a piece the date search decodes at once.
  constexpr qsizetype kField = 16 << 20;
  const struct {
    QByteArray filler;
    bool inYColumn;
  } cases[] = {{"x", false},  {"7", false}, {QByteArray(1, '\0'), false},
               {"ab", false}, {"7", true},  {" ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.filler.toHex().toStdString() << (c.inYColumn ? " in y" : " in x"));
    const QByteArray bytes = recordingWithOneLongField(c.filler, c.inYColumn, kField);
    const QUrl url = write(bytes);
    XYPlotData plot;
    bool loaded = false;
    const long long held = peakOf([&] { loaded = VORNTempPlotter::readRecording(url, plot); });
    EXPECT_TRUE(loaded);
    // The file's bytes once and pieces far smaller than the field: no copy of it, not even one of
    // a byte per character.
    EXPECT_LT(double(held), 1.5 * double(bytes.size()));
  }
}

TEST_F(RecordingMemory, AFileThatDoesNotFitInMemoryIsNotPlottable) {
  const QUrl url = write(recordingWithOneLongField("x", false, 4 << 20));
  largestAllowed = 1 << 20;
  XYPlotData plot;
  EXPECT_FALSE(VORNTempPlotter::readRecording(url, plot));
  EXPECT_TRUE(plot.plotPoints().isEmpty());
}

TEST_F(RecordingMemory, PointsThatDoNotFitInMemoryLeaveThePlotEmpty) {
  // Read while memory lasts; then too little is left for the date search's pieces of the field.
  RecordingPlotData data =
      RecordingPlotReader::read(write(recordingWithOneLongField("ab", false, 4 << 20)));
  ASSERT_TRUE(data.plottable);
  XYPlotData plot;
  plot.setHeaders(VORNTempPlotter::recordingHeaders(data));
  largestAllowed = 1 << 20;
  EXPECT_FALSE(plot.loadPlotData(data.dataRecords, true));
  largestAllowed = std::numeric_limits<std::size_t>::max();
  EXPECT_FALSE(plot.isGoodPlot());
  EXPECT_TRUE(plot.plotPoints().isEmpty());
}

}  // namespace
