#pragma once

#include <QString>

// The user's locale for dates, as the desktop's environment names it.
namespace UserLocale {

// The ICU locale name that the environment asks for: the first of LC_ALL, LC_TIME and LANG that
// is set, without its encoding and modifier; "en_US_POSIX" for C and POSIX.
QString fromEnvironment();

// Makes that locale ICU's default, so formatting, parsing and date recognition all use it (ICU
// itself would skip LC_TIME).
void applyToIcu();

}  // namespace UserLocale
