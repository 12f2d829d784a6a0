#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include "ext/Dates.h"

// Opening a plot recognises the date of every record, up to 3999 of them: the whole load should
// stay well under a second.
namespace {

QStringList recordDates(int count) {
  const QStringList patterns = {"MM/dd/yyyy HH:mm:ss", "MM/dd/yy h:mm a", "yyyy-MM-dd'T'HH:mm:ss",
                                "MMM d, yyyy HH:mm", "EEEE, MMMM d, yyyy h:mm:ss a"};
  QStringList dates;
  const QDateTime start(QDate(2026, 3, 1), QTime(8, 0));
  for (int i = 0; i < count; ++i) {
    dates << KTStrLib::dateAsStringWithFormat(start.addSecs(i * 15),
                                              patterns.at(i % patterns.size())) +
                 QStringLiteral("\t21.3400\t70.4120");
  }
  return dates;
}

void BM_RecognisePlotDates(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  const QStringList dates = recordDates(int(state.range(0)));
  for (auto _ : state) {
    for (const QString& text : dates)
      benchmark::DoNotOptimize(KTStrLib::DateFromParsedString(text));
  }
  state.SetItemsProcessed(state.iterations() * dates.size());
}
BENCHMARK(BM_RecognisePlotDates)->Arg(3999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
