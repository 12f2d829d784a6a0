// The free-text date detector, with the whole input as the text, in an English and a German
// locale, and through the extension library's readers that fall back to it.
#include <unicode/locid.h>

#include <cstddef>
#include <cstdint>

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "ext/Dates.h"
#include "platform/text/DateDetector.h"

namespace {

const DateDetector* english = nullptr;
const DateDetector* german = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzApplication::init(argc, argv);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  english = new DateDetector(icu::Locale("en_US"));
  german = new DateDetector(icu::Locale("de_DE"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = FuzzInput(data, size).restText();
  english->firstDate(text);
  german->firstDate(text);
  KTStrLib::DateFromParsedString(text, *english);
  KTStrLib::dateFromStringFormat(text, QString(), *english);
  return 0;
}
