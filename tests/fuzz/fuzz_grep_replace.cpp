// Literal and regular-expression find and replace, as the user's search fields feed them: the
// first field holds the switches and the start position, then the pattern, the replacement
// template and the text.
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "ext/Regex.h"
#include "ext/Text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace KTStrLib;
  FuzzInput input(data, size);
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
  return 0;
}
