#include "platform/text/UserLocale.h"

#include <unicode/locid.h>

namespace UserLocale {

QString fromEnvironment() {
  QString name;
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    name = qEnvironmentVariable(variable);
    if (!name.isEmpty()) break;
  }
  name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")) {
    return QStringLiteral("en_US_POSIX");
  }
  return name;
}

void applyToIcu() {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(fromEnvironment().toLatin1().constData()), status);
}

}  // namespace UserLocale
