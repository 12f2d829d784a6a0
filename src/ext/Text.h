#pragma once

#include <unicode/uniset.h>
#include <QString>
#include <QStringList>
#include <optional>

// Which end of a text `stringByTrimmingCharacter` trims, and how. Any value other than 0, 1 and 2
// acts as kTrimBoth, so the functions take a plain int.
enum KTTrimType : int {
  kTrimNone = 0,      // nothing is removed
  kTrimLeading = 1,   // every leading repeat of the string is removed
  kTrimTrailing = 2,  // every trailing repeat of the string is removed
  kTrimBoth = 3,      // the string is a set of characters, removed at both ends
};

// Text operations. Positions and lengths count UTF-16 code units; no function keeps state.
namespace KTStrLib {

// `text` trimmed of `s` as `trimType` says; an empty `s` removes nothing.
QString stringByTrimmingCharacter(const QString& text, const QString& s, int trimType);

// `text` without any character of `set`, wherever it stands.
QString stringByRemovingCharactersInSet(const QString& text, const icu::UnicodeSet& set);

// `text` keeping only the characters of `set`.
QString stringByRemovingCharactersNotInSet(const QString& text, const icu::UnicodeSet& set);

// What follows the first `bracket1` in `text` (ignoring case) up to the next `bracket2` or the end;
// `dflt` when that is empty. `trimType` is accepted and not applied.
QString stringBetweenBrackets(const QString& text, const QString& bracket1, const QString& bracket2,
                              int trimType, const QString& dflt);

// The content of the first element <tag>...</tag> of `text` (tag names ignore case), with the
// characters of `cset` removed and spaces trimmed by `trimType`; `dflt` when that leaves nothing.
QString stringBetweenTags(const QString& tag, const QString& text,
                          const std::optional<icu::UnicodeSet>& cset, int trimType,
                          const QString& dflt);

// As above with the control-and-newline set and kTrimBoth.
QString stringBetweenTags(const QString& tag, const QString& text, const QString& defaultStr);

// Each code unit's low byte as two upper-case hexadecimal digits: CR LF gives "0D0A".
QString HexStringFromString(const QString& text);

// One character per pair of hexadecimal digits (a leading "0" is added to an odd length):
// "0D0A" gives CR LF.
QString StringFromHexString(const QString& hex);

// The hexadecimal number at the start of `text` (leading white space and "0x" skipped); 0 when
// there is none, 0xFFFFFFFF when it does not fit.
quint32 intFromHexString(const QString& text);

// The code word of a separator ("TAB", "CRLF", ...), or the separator itself.
QString dataSeparator(const QString& sep);

// Every maximal run of characters of `set` at least `minLength` long, as "{start, length}".
QStringList characterRunRanges(const QString& text, const icu::UnicodeSet& set, quint64 minLength);

// Start positions of `find` in `text` from `startPos` on (clamped to the text), the first only
// unless `findAll`; occurrences never overlap. Empty when `find` is empty or absent.
QList<qsizetype> allocFindString(const QString& text, const QString& find, bool findAll,
                                 bool caseSensitive, qsizetype startPos);

// `text` with the first (or, with `replaceAll`, every) occurrence of `find` at or after
// `startPos` (clamped to the text) replaced by `replaceStr`.
QString replaceString(const QString& text, const QString& find, const QString& replaceStr,
                      bool replaceAll, bool caseSensitive, qsizetype startPos);

// Appends `line` and then `rstr` to `text`.
void appendLine(QString& text, const QString& line, const QString& rstr);

}  // namespace KTStrLib

namespace KTVStrLib {

// A new set of the control (Cc) and format (Cf) characters and the newlines U+000A to U+000D,
// U+0085, U+2028 and U+2029.
icu::UnicodeSet KTVControlAndNewlineCharacterSet();

}  // namespace KTVStrLib
