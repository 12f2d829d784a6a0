// Checks the assumptions of the fast scan against the regular expression engine itself.
#include <QRegularExpression>
#include <QSet>
#include <unicode/uniset.h>
#include <unicode/uchar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <cstdio>
#include <vector>
#include <algorithm>
// Gathers the single code points taken as case variants of c, itself included, by joining ICU's
// case closure with Qt's four simple mappings. For 'k' that gives K, k and U+212A, in ascending
// order.
static std::vector<char32_t> caseVariants(char32_t c) {
  icu::UnicodeSet set{UChar32(c), UChar32(c)};
  set.closeOver(USET_CASE_INSENSITIVE);
  for (const char32_t m : {QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c), QChar::toCaseFolded(c)}) set.add(UChar32(m));
  // The closure can add whole strings, such as "ss" for U+00DF; only single code points are
  // compared here.
  set.removeAllStrings();
  std::vector<char32_t> v;
  for (int32_t r = 0; r < set.getRangeCount(); ++r) for (UChar32 x = set.getRangeStart(r); x <= set.getRangeEnd(r); ++x) v.push_back(x);
  return v;
}
// Deliberately wide: a code point unassigned in ICU's tables still passes, since the engine's
// Unicode data may already class it as a digit.
static bool mayBeDigit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  const int8_t type = u_charType(UChar32(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_UNASSIGNED || QChar::category(c) == QChar::Number_DecimalDigit;
}
// Unlike mayBeDigit, this has to agree with \s exactly. U+180E is named separately because Unicode
// classes it as a format character, not a space.
static bool isBlank(char32_t c) { return c == 0x180E || (c <= 0xFFFF && QChar::isSpace(c)); }
int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  QString all; std::vector<char32_t> cps; std::vector<qsizetype> pos;
  // One string holds every code point but 0 and the surrogates, and pos[i] is the UTF-16 offset of
  // cps[i]. Offsets and indexes part after U+FFFF: U+10000 starts at 63487 and U+10001 at 63489.
  for (char32_t c = 1; c < 0x110000; ++c) { if (c >= 0xD800 && c < 0xE000) continue; pos.push_back(all.size()); cps.push_back(c); all += QString::fromUcs4(&c, 1); }
  // The binary search relies on pos ascending; p must not exceed its last entry.
  auto cpAt = [&](qsizetype p) { return *std::lower_bound(pos.begin(), pos.end(), p) == p ? cps[std::lower_bound(pos.begin(), pos.end(), p) - pos.begin()] : 0; };
  const auto opts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
  int bad = 0;
  // \d and \s
  for (auto [pat, which] : {std::pair{"\\d", 0}, std::pair{"\\s", 1}}) {
    QRegularExpression re(pat, opts); QSet<char32_t> got;
    for (auto it = re.globalMatch(all); it.hasNext();) got.insert(cpAt(it.next().capturedStart()));
    for (char32_t c : cps) { bool eng = got.contains(c); bool mine = which == 0 ? mayBeDigit(c) : isBlank(c);
      // Only a digit the engine finds and mayBeDigit rejects counts; extra acceptances are
      // harmless.
      if (which == 0 && eng && !mine) { ++bad; std::printf("digit missed %X\n", unsigned(c)); }
      if (which == 1 && eng != mine) { ++bad; std::printf("blank differs %X eng=%d\n", unsigned(c), eng); } }
  }
  // case variants of every name character in every locale
  QSet<char32_t> chars;
  int32_t n = 0; const icu::Locale* locs = icu::Locale::getAvailableLocales(n);
  for (int i = -1; i < n; ++i) {
    const icu::Locale loc = i < 0 ? icu::Locale::getEnglish() : locs[i];
    for (const char* cal : {"gregorian", "buddhist", "persian", "islamic", "hebrew", "japanese", "chinese", "indian", "ethiopic", "coptic", "dangi", "roc"}) {
      // Combinations ICU can't load are skipped, not counted as bad.
      UErrorCode st = U_ZERO_ERROR; icu::DateFormatSymbols sy(loc, cal, st); if (U_FAILURE(st)) continue;
      int32_t c = 0;
      for (auto ctx : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE})
        for (auto w : {icu::DateFormatSymbols::WIDE, icu::DateFormatSymbols::ABBREVIATED}) {
          // Stepping by U16_LENGTH reads a surrogate pair as one character.
          for (const icu::UnicodeString* ms : {sy.getMonths(c, ctx, w)}) for (int k = 0; k < c; ++k) for (int j = 0; j < ms[k].length();) { UChar32 x = ms[k].char32At(j); chars.insert(x); j += U16_LENGTH(x); }
          const icu::UnicodeString* ws = sy.getWeekdays(c, ctx, w); for (int k = 0; k < c; ++k) for (int j = 0; j < ws[k].length();) { UChar32 x = ws[k].char32At(j); chars.insert(x); j += U16_LENGTH(x); }
          // Reported for information only: bad stays unchanged.
          if (ctx == icu::DateFormatSymbols::FORMAT) { int32_t c2=0; const icu::UnicodeString* ms = sy.getMonths(c2, ctx, w); for (int k=0;k<c2;++k) if (ms[k].length() && (ms[k][0]=='.'||ms[k][0]==','||u_isUWhiteSpace(ms[k].char32At(0)))) std::printf("month starting blank in %s\n", loc.getName()); }
        }
    }
  }
  for (char32_t s : {'s','t','n','d','r','h'}) chars.insert(s);
  std::printf("%lld distinct name characters\n", (long long)chars.size());
  for (char32_t y : chars) {
    // The hex escape keeps characters such as '.' literal, here \x{2e}.
    QRegularExpression re(QStringLiteral("\\x{%1}").arg(unsigned(y), 0, 16), opts);
    const auto v = caseVariants(y);
    // One-way check: variants the engine doesn't match go unreported.
    for (auto it = re.globalMatch(all); it.hasNext();) { char32_t x = cpAt(it.next().capturedStart()); if (std::find(v.begin(), v.end(), x) == v.end()) { ++bad; std::printf("case variant missed: %X for %X\n", unsigned(x), unsigned(y)); } }
  }
  std::printf("bad=%d\n", bad);
}
