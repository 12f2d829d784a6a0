/*
 * Trims, filters, extracts, converts, searches and replaces text, answering with new values except
 * in appendLine, which changes its argument. Set-based work runs ICU spans straight over the
 * QString's own UTF-16 buffer, so the offsets ICU returns index the QString unchanged. Tag
 * extraction chains the bracket search, the set filter and the trimming, in that order;
 * replacement copies around the positions allocFindString finds.
 */
#include "ext/Text.h"

#include <limits>

namespace {

// constData, not utf16: utf16 reallocates literal and null strings behind the caller's const.
const char16_t* units(const QString& s) { return reinterpret_cast<const char16_t*>(s.constData()); }

// The UnicodeString only borrows the buffer of `s` (false: no terminating NUL is promised); addAll
// copies the characters out, so the set may outlive `s`. A surrogate pair becomes one member.
icu::UnicodeSet setOfCharacters(const QString& s) {
  icu::UnicodeSet set;
  set.addAll(icu::UnicodeString(false, units(s), static_cast<int32_t>(s.size())));
  return set;
}

// Drops (or keeps, with `keep`) the characters of `set`, a span at a time.
QString filterBySet(const QString& text, const icu::UnicodeSet& set, bool keep) {
  QString out;
  out.reserve(text.size());
  const char16_t* p = units(text);
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t pos = 0;
  // Each round takes a run outside the set and then one inside. Either may be empty, but not both
  // before the end, so `pos` advances: for "aabc" and the set {b} the rounds take 2 + 1 and 1 + 0
  // units.
  while (pos < length) {
    const int32_t outside = set.span(p + pos, length - pos, USET_SPAN_NOT_CONTAINED);
    if (!keep) out.append(text.constData() + pos, outside);
    pos += outside;
    const int32_t inside = set.span(p + pos, length - pos, USET_SPAN_CONTAINED);
    if (keep) out.append(text.constData() + pos, inside);
    pos += inside;
  }
  return out;
}

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Expects a character that isHexDigit accepts. Setting bit 0x20 folds upper case to lower: 'B'
// (0x42) becomes 'b' (0x62), giving 11.
unsigned hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u <= '9') return u - '0';
  return (u | 0x20) - 'a' + 10;
}

bool isCSpace(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || (u >= '\t' && u <= '\r');
}

// One pair read the way "%lx" reads it: C white space skipped, a sign accepted, then as many
// hexadecimal digits as follow (after an optional 0x, which a two-character pair cannot complete).
unsigned long scanHexPair(QStringView pair) {
  qsizetype i = 0;
  while (i < pair.size() && isCSpace(pair[i])) ++i;
  bool negative = false;
  if (i < pair.size() && (pair[i] == u'+' || pair[i] == u'-')) negative = pair[i++] == u'-';
  unsigned long value = 0;
  for (; i < pair.size() && isHexDigit(pair[i]); ++i) value = value * 16 + hexValue(pair[i]);
  // Unsigned negation wraps around: "-1" gives a value with all bits set, which the caller's mask
  // cuts to 0xFF.
  return negative ? 0UL - value : value;
}

}  // namespace

namespace KTStrLib {

// `s` is a whole string when one end is trimmed but a set of characters for both ends: with "ab",
// "ababxa" gives "xa" for kTrimLeading and "x" for kTrimBoth.
QString stringByTrimmingCharacter(const QString& text, const QString& s, int trimType) {
  // The loops below rely on `s` not being empty: every text starts and ends with the empty string,
  // and they would not move on.
  if (trimType == kTrimNone || s.isEmpty()) return text;
  if (trimType == kTrimLeading) {
    qsizetype start = 0;
    while (QStringView(text).sliced(start).startsWith(s)) start += s.size();
    return text.sliced(start);
  }
  if (trimType == kTrimTrailing) {
    qsizetype end = text.size();
    while (QStringView(text).first(end).endsWith(s)) end -= s.size();
    return text.first(end);
  }
  // A surrogate is left to the set below; compared unit by unit, it could match half of a pair and
  // split a character.
  if (s.size() == 1 && !s.at(0).isSurrogate()) {
    // The common case (spaces) without building a set.
    const QChar c = s.at(0);
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == c) ++start;
    while (end > start && text.at(end - 1) == c) --end;
    return text.sliced(start, end - start);
  }
  const icu::UnicodeSet set = setOfCharacters(s);
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t start = set.span(units(text), length, USET_SPAN_CONTAINED);
  // spanBack sees only what follows `start` and returns the length to keep, not a position in the
  // text, hence its use as a count. With a set of space and tab, "  x " gives start 2 and length
  // 1.
  const int32_t end = set.spanBack(units(text) + start, length - start, USET_SPAN_CONTAINED);
  return text.sliced(start, end);
}

QString stringByRemovingCharactersInSet(const QString& text, const icu::UnicodeSet& set) {
  return filterBySet(text, set, false);
}

QString stringByRemovingCharactersNotInSet(const QString& text, const icu::UnicodeSet& set) {
  return filterBySet(text, set, true);
}

QString stringBetweenBrackets(const QString& text, const QString& bracket1, const QString& bracket2,
                              int /*trimType*/, const QString& dflt) {
  qsizetype pos = text.indexOf(bracket1, 0, Qt::CaseInsensitive);
  if (pos < 0) return dflt;
  pos += bracket1.size();
  // Searching behind the opening bracket lets both brackets be the same string: "|a|" gives "a".
  // An empty `bracket2` matches at `pos` itself and so leads to `dflt`.
  qsizetype end = text.indexOf(bracket2, pos, Qt::CaseInsensitive);
  if (end < 0) end = text.size();
  if (end <= pos) return dflt;
  return text.sliced(pos, end - pos);
}

QString stringBetweenTags(const QString& tag, const QString& text,
                          const std::optional<icu::UnicodeSet>& cset, int trimType,
                          const QString& dflt) {
  // The tags are searched for as literal text, so an opening tag with attributes does not match.
  // The empty default makes missing and empty content look alike, and both end in `dflt`.
  QString content = stringBetweenBrackets(text, u'<' + tag + u'>',
                                          QStringLiteral("</") + tag + u'>', kTrimNone, QString());
  if (content.isEmpty()) return dflt;
  // Removal comes before trimming because it can bring spaces to the ends: "\n x" without its
  // newline is " x", which then trims to "x".
  if (cset) content = stringByRemovingCharactersInSet(content, *cset);
  content = stringByTrimmingCharacter(content, QStringLiteral(" "), trimType);
  return content.isEmpty() ? dflt : content;
}

QString stringBetweenTags(const QString& tag, const QString& text, const QString& defaultStr) {
  // Line breaks inside the content are dropped, not turned into spaces: "a\nb" comes back as "ab".
  return stringBetweenTags(tag, text, KTVStrLib::KTVControlAndNewlineCharacterSet(), kTrimBoth,
                           defaultStr);
}

QString HexStringFromString(const QString& text) {
  static constexpr char16_t digits[] = u"0123456789ABCDEF";
  // Left uninitialized because the loop writes exactly two digits for each code unit.
  QString out(text.size() * 2, Qt::Uninitialized);
  QChar* d = out.data();
  for (const QChar c : text) {
    // The high byte is lost: U+0141 gives "41", the same as "A".
    const unsigned byte = c.unicode() & 0xFF;
    *d++ = QChar(digits[byte >> 4]);
    *d++ = QChar(digits[byte & 0xF]);
  }
  return out;
}

QString StringFromHexString(const QString& hex) {
  // An even length keeps each two-character slice below inside the text: "D0A" is read as "0D0A".
  const QString padded = hex.size() % 2 ? u'0' + hex : hex;
  QString out;
  out.reserve(padded.size() / 2);
  for (qsizetype i = 0; i < padded.size(); i += 2) {
    const unsigned byte = scanHexPair(QStringView(padded).sliced(i, 2)) & 0xFF;
    // A value of 0 (two zeros, or a pair without a leading digit) adds nothing: a NUL is no
    // usable separator and would only cut C-string consumers short. Values 0x80 to 0xFF give
    // U+0080 to U+00FF, the inverse of HexStringFromString for every code unit up to 0xFF.
    if (byte != 0) out.append(QChar(char16_t(byte)));
  }
  return out;
}

quint32 intFromHexString(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  if (i + 2 < text.size() && text.at(i) == u'0' &&
      (text.at(i + 1) == u'x' || text.at(i + 1) == u'X') && isHexDigit(text.at(i + 2)))
    i += 2;
  quint64 value = 0;
  for (; i < text.size() && isHexDigit(text.at(i)); ++i) {
    value = value * 16 + hexValue(text.at(i));
    // Testing after each digit keeps the 64-bit value from overflowing however long the text is;
    // "100000000" stops at its ninth digit.
    if (value > std::numeric_limits<quint32>::max()) return std::numeric_limits<quint32>::max();
  }
  return static_cast<quint32>(value);
}

QString dataSeparator(const QString& sep) {
  static constexpr struct {
    const char16_t* text;
    const char* word;
  } table[] = {
      {u" ", "SPACE"},  {u",", "COMMA"},   {u":", "COLON"},  {u"\t", "TAB"},    {u"\n", "ASC10"},
      {u"\r", "ASC13"}, {u".", "DECIMAL"}, {u"-", "HYPHEN"}, {u"\r\n", "CRLF"},
  };
  // Whole strings are compared, so "\r\n" matches only its own row and the order of the rows does
  // not matter.
  for (const auto& row : table)
    if (sep == QStringView(row.text)) return QString::fromLatin1(row.word);
  return sep;
}

QStringList characterRunRanges(const QString& text, const icu::UnicodeSet& set, quint64 minLength) {
  QStringList ranges;
  const char16_t* p = units(text);
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t pos = 0;
  while (pos < length) {
    pos += set.span(p + pos, length - pos, USET_SPAN_NOT_CONTAINED);
    if (pos >= length) break;
    const int32_t run = set.span(p + pos, length - pos, USET_SPAN_CONTAINED);
    // A run here has at least one unit, so a `minLength` of 0 acts like 1. For digits in "a12b345"
    // and a minimum of 3, only "{4, 3}" is listed.
    if (static_cast<quint64>(run) >= minLength)
      ranges.append(QStringLiteral("{%1, %2}").arg(pos).arg(run));
    pos += run;
  }
  return ranges;
}

QList<qsizetype> allocFindString(const QString& text, const QString& find, bool findAll,
                                 bool caseSensitive, qsizetype startPos) {
  QList<qsizetype> found;
  // An empty string would match at every position without moving `from` forward.
  if (find.isEmpty()) return found;
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  qsizetype from = qBound<qsizetype>(0, startPos, text.size());
  while (text.size() - from >= find.size()) {
    const qsizetype at = text.indexOf(find, from, cs);
    if (at < 0) break;
    found.append(at);
    if (!findAll) break;
    // Going on behind the whole match keeps matches apart: "aa" in "aaaa" is found at 0 and 2, not
    // at 1.
    from = at + find.size();
  }
  return found;
}

QString replaceString(const QString& text, const QString& find, const QString& replaceStr,
                      bool replaceAll, bool caseSensitive, qsizetype startPos) {
  const QList<qsizetype> found = allocFindString(text, find, replaceAll, caseSensitive, startPos);
  if (found.isEmpty()) return text;
  QString out;
  // This is the exact final length: "aXbX" with "X" replaced by "--" needs 4 + 2 * (2 - 1) = 6. A
  // shorter replacement makes the difference negative, but matches do not overlap, so the sum
  // stays at 0 or more.
  out.reserve(text.size() + found.size() * (replaceStr.size() - find.size()));
  // End of the source text already dealt with. The positions must be ascending, as allocFindString
  // gives them; inserted text is not searched again, so replacing "a" by "aa" ends.
  qsizetype copied = 0;
  for (const qsizetype at : found) {
    out.append(QStringView(text).sliced(copied, at - copied));
    out.append(replaceStr);
    copied = at + find.size();
  }
  out.append(QStringView(text).sliced(copied));
  return out;
}

void appendLine(QString& text, const QString& line, const QString& rstr) {
  text.append(line);
  text.append(rstr);
}

}  // namespace KTStrLib

namespace KTVStrLib {

icu::UnicodeSet KTVControlAndNewlineCharacterSet() {
  icu::UnicodeSet set;
  UErrorCode status = U_ZERO_ERROR;
  set.applyIntPropertyValue(UCHAR_GENERAL_CATEGORY_MASK, U_GC_CC_MASK | U_GC_CF_MASK, status);
  set.add(0x000A, 0x000D);
  set.add(0x0085);
  // The line and paragraph separators have categories of their own (Zl and Zp), which the mask
  // above does not cover; the newlines added before are already in Cc.
  set.add(0x2028, 0x2029);
  return set;
}

}  // namespace KTVStrLib
