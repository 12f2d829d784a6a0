#pragma once

// What a benchmark needs to set up its process and to run each figure in a process of its own, so
// that each peak of resident memory is that run's alone.

#include <sys/resource.h>

#include <unicode/locid.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

namespace bench {

// Before the application object: windows under the offscreen platform unless one is named, and
// labels and dates in en_US whatever the machine's locale, so that runs compare.
inline void setUpProcess() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
}

inline double peakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

inline double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The figures, separated by spaces, that `self` printed when run with `arguments` under the
// offscreen platform; none when it failed.
inline std::vector<double> runChild(const QString& self, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(self, arguments);
  process.waitForFinished(-1);
  std::vector<double> figures;
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return figures;
  for (const QString& part : QString::fromLatin1(process.readAllStandardOutput()).split(' '))
    figures.push_back(part.toDouble());
  return figures;
}

}  // namespace bench
