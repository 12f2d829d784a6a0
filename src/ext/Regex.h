#pragma once

#include <unicode/regex.h>
#include <QString>
#include <QVariantMap>
#include <optional>

// Keys of the regular-expression options dictionary; each holds a boolean, missing counts as false.
inline constexpr char RXSearchCaseSensitiveKey[] = "RXSearchCaseSensitiveKey";
inline constexpr char RXSearchWholeWordsKey[] = "RXSearchWholeWordsKey";

namespace KTVStrLib {

// `pattern` (an ICU pattern, put between \b...\b for whole words) compiled case-insensitively
// unless the options say case-sensitive; none, with one warning logged, when it does not compile.
std::optional<icu::RegexPattern> regularExpressionWithString(const QString& pattern,
                                                             const QVariantMap& options);

}  // namespace KTVStrLib

namespace KTStrLib {

// `text` with the first (or, with `replaceAll`, every) match of `pattern` from `startingAt`
// (clamped to the text) replaced by `templateStr`, where "$n" is capture group n and a backslash
// takes the next character literally. `text` itself when nothing matches; none when the pattern
// does not compile or the search fails (the matcher's backtracking stack or its time limit runs
// out, as for nested repeats that try every split of a long run).
std::optional<QString> searchAndReplaceGrep(const QString& text, const QString& pattern,
                                            const QString& templateStr, qsizetype startingAt,
                                            bool caseSens, bool wholeWord, bool replaceAll);

}  // namespace KTStrLib
