// The free-text date detector, with the whole input as the text, in an English and a German
// locale, and through the extension library's readers that fall back to it.
#include <unicode/locid.h>

#include "FuzzProgram.h"
#include "ext/Dates.h"
#include "platform/text/DateDetector.h"

namespace {

const DateDetector* english = nullptr;
const DateDetector* german = nullptr;

void setUp() {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  english = new DateDetector(icu::Locale("en_US"));
  german = new DateDetector(icu::Locale("de_DE"));
}

void runOne(FuzzInput& input) {
  const QString text = input.restText();
  english->firstDate(text);
  german->firstDate(text);
  KTStrLib::DateFromParsedString(text, *english);
  KTStrLib::dateFromStringFormat(text, QString(), *english);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
