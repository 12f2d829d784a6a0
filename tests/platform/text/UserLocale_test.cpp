/*
 * Checks that the locale comes from the first non-empty variable of LC_ALL, LC_TIME and LANG,
 * without its encoding or @ modifier, and that ICU's default locale can be set from it.
 */
#include "platform/text/UserLocale.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

TEST(UserLocale, TakesTheFirstOfLcAllLcTimeAndLang) {
  const struct {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    const char* locale;
  } cases[] = {
      {"", "", "de_DE.UTF-8", "de_DE"},
      {"", "en_GB.UTF-8", "de_DE.UTF-8", "en_GB"},
      {"fr_FR.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "fr_FR"},
      {"", "", "C.UTF-8", "en_US_POSIX"},
      {"", "", "POSIX", "en_US_POSIX"},
      {"", "", "", "en_US_POSIX"},
      {"", "", "ca_ES@valencia", "ca_ES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    qputenv("LC_ALL", c.lcAll);
    qputenv("LC_TIME", c.lcTime);
    qputenv("LANG", c.lang);
    EXPECT_EQ(UserLocale::fromEnvironment(), QString::fromLatin1(c.locale));
  }
  // LC_ALL must be empty here, since it would win over LC_TIME.
  qputenv("LC_ALL", "");
  qputenv("LC_TIME", "en_GB.UTF-8");
  UserLocale::applyToIcu();
  EXPECT_STREQ(icu::Locale::getDefault().getName(), "en_GB");
}
