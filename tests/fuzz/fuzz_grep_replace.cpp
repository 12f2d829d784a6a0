// Literal and regular-expression find and replace, as the user's search fields feed them: the
// first field holds the switches and the start position, then the pattern, the replacement
// template and the text.
#include <QVariantMap>

#include "FuzzProgram.h"
#include "ext/Regex.h"
#include "ext/Text.h"

namespace {

void runOne(FuzzInput& input) {
  using namespace KTStrLib;
  const QByteArray switches = input.bytes().leftJustified(2, '\0');
  const bool caseSensitive = switches[0] & 1;
  const bool wholeWord = switches[0] & 2;
  const bool all = switches[0] & 4;
  const qsizetype start = qsizetype(qint8(switches[1]));
  const QString pattern = input.text();
  const QString templateText = input.text();
  const QString text = input.restText();

  searchAndReplaceGrep(text, pattern, templateText, start, caseSensitive, wholeWord, all);
  KTVStrLib::regularExpressionWithString(
      pattern, {{RXSearchCaseSensitiveKey, caseSensitive}, {RXSearchWholeWordsKey, wholeWord}});

  const QList<qsizetype> found = allocFindString(text, pattern, all, caseSensitive, start);
  for (qsizetype at : found) {
    if (at < 0 || at + pattern.size() > text.size()) qFatal("a find outside the text");
  }
  const QString replaced = replaceString(text, pattern, templateText, all, caseSensitive, start);
  if (found.isEmpty() && replaced != text) qFatal("a replacement where nothing was found");
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
