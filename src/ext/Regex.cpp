#include "ext/Regex.h"

#include <QtDebug>
#include <memory>

#include "platform/text/IcuText.h"

namespace {

int asciiDigit(const QString& s, qsizetype i) {
  if (i >= s.size()) return -1;
  const char16_t c = s.at(i).unicode();
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The template of one match: "$n" is capture group n (as many digits as still name a group, so
// "$12" with one group is group 1 and a literal "2"), a backslash takes the next character
// literally. A "$" without a digit or naming no group, and a final lone backslash, stand for
// themselves.
QString expandTemplate(const QString& templ, icu::RegexMatcher& matcher) {
  const int32_t groups = matcher.groupCount();
  QString out;
  for (qsizetype i = 0; i < templ.size(); ++i) {
    const QChar c = templ.at(i);
    if (c == u'\\' && i + 1 < templ.size()) {
      out.append(templ.at(++i));
      continue;
    }
    if (c == u'$' && asciiDigit(templ, i + 1) >= 0 && asciiDigit(templ, i + 1) <= groups) {
      int32_t group = asciiDigit(templ, ++i);
      while (asciiDigit(templ, i + 1) >= 0 && group * 10 + asciiDigit(templ, i + 1) <= groups)
        group = group * 10 + asciiDigit(templ, ++i);
      UErrorCode status = U_ZERO_ERROR;
      const icu::UnicodeString text = matcher.group(group, status);
      if (U_SUCCESS(status)) out.append(IcuText::toQString(text));
      continue;
    }
    out.append(c);
  }
  return out;
}

}  // namespace

namespace KTVStrLib {

std::optional<icu::RegexPattern> regularExpressionWithString(const QString& pattern,
                                                             const QVariantMap& options) {
  const bool caseSensitive = options.value(QString::fromLatin1(RXSearchCaseSensitiveKey)).toBool();
  const bool wholeWords = options.value(QString::fromLatin1(RXSearchWholeWordsKey)).toBool();
  const QString source =
      wholeWords ? QStringLiteral("\\b") + pattern + QStringLiteral("\\b") : pattern;
  UParseError parseError;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      IcuText::alias(source), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
  if (U_FAILURE(status) || !compiled) {
    qWarning("Couldn't create regex with given string and options");
    return std::nullopt;
  }
  return *compiled;
}

}  // namespace KTVStrLib

namespace KTStrLib {

namespace {

// In ICU's units of match time (10,000 steps of its engine each): well under a second here, and
// far more than a search of a recording file's text in a pattern without nested repeats takes.
constexpr int32_t kTimeLimit = 2000;

}  // namespace

std::optional<QString> searchAndReplaceGrep(const QString& text, const QString& pattern,
                                            const QString& templateStr, qsizetype startingAt,
                                            bool caseSens, bool wholeWord, bool replaceAll) {
  const QVariantMap options{{QString::fromLatin1(RXSearchCaseSensitiveKey), caseSens},
                            {QString::fromLatin1(RXSearchWholeWordsKey), wholeWord}};
  const std::optional<icu::RegexPattern> regex =
      KTVStrLib::regularExpressionWithString(pattern, options);
  if (!regex) return std::nullopt;

  const icu::UnicodeString input = IcuText::alias(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(regex->matcher(input, status));
  if (U_FAILURE(status)) return std::nullopt;
  // A pattern that backtracks without end, as "(a+)+$" does over a long run of "a", would hold
  // the main thread for ever; the matcher gives up on its time limit instead.
  matcher->setTimeLimit(kTimeLimit, status);
  const qsizetype start = qBound<qsizetype>(0, startingAt, text.size());
  matcher->region(static_cast<int64_t>(start), static_cast<int64_t>(text.size()), status);

  QString out;
  qsizetype copied = 0;
  bool matched = false;
  while (matcher->find(status)) {
    const qsizetype from = matcher->start64(status);
    const qsizetype to = matcher->end64(status);
    if (U_FAILURE(status)) break;
    out.append(QStringView(text).sliced(copied, from - copied));
    out.append(expandTemplate(templateStr, *matcher));
    copied = to;
    matched = true;
    if (!replaceAll) break;
  }
  // A search that gave up (its backtracking stack or its time ran out) has not shown that nothing
  // matches: answering the text, or a half-replaced one, would pass the failure off as a result.
  if (U_FAILURE(status)) return std::nullopt;
  if (!matched) return text;
  out.append(QStringView(text).sliced(copied));
  return out;
}

}  // namespace KTStrLib
