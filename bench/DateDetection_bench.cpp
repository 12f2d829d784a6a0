#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include "ext/Dates.h"
#include "platform/text/DateDetector.h"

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

// A long field of varied text with its date at the end: the search costs about the time it takes
// to look at each unit once, so a 100 MB x field opens well under a second (about 2 ns a unit;
// the detector that searched with its patterns took 40-70 ns). Texts in which nearly every word
// almost makes a date cost more, in proportion to those places.
const char* const kFillers[] = {"ab",          "reading door sensor room x9 humid of the lab temp ",
                                "Jan 1 ",      "Monday ",
                                "21.5 1/2/3 ", " "};

void BM_FindDateAfterLongText(benchmark::State& state) {
  const QString filler = QString::fromLatin1(kFillers[state.range(0)]);
  QString text;
  text.reserve((1 << 24) + 64);
  while (text.size() < (1 << 24)) text += filler;
  text += QStringLiteral(" 01/15/2024 13:45:10");
  const DateDetector detector(icu::Locale("en_US"));
  for (auto _ : state) benchmark::DoNotOptimize(detector.firstDate(text));
  state.SetLabel(filler.left(12).toStdString());
  state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_FindDateAfterLongText)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
