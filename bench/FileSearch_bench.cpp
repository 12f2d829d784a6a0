#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include "ext/Files.h"

// The windowed file search: its cost should follow the file's size, whatever the length of the
// string sought (up to the window's).
namespace {

// A file of one repeated letter with the string at the end, or nowhere: the string is the letter
// repeated, then one other letter, so every position nearly matches.
void BM_FindLongStringInRepetitiveFile(benchmark::State& state) {
  const qsizetype length = state.range(0);
  const bool present = state.range(1) != 0;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("file.txt"));
  QByteArray bytes(2 * qsizetype(KTStrLib::kSearchWindow), 'a');
  const QString string = QString(length - 1, u'a') + u'b';
  if (present) bytes.append(string.toLatin1());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    state.SkipWithError("cannot write the file");
    return;
  }
  file.close();
  for (auto _ : state)
    benchmark::DoNotOptimize(KTStrLib::findStringInFileSystemItem(path, string, 0, true));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_FindLongStringInRepetitiveFile)
    ->Args({500000, 1})
    ->Args({840000, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
