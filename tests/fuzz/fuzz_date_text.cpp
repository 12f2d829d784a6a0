// The free-text date detector and the extension library's readers that fall back to it. The first
// byte picks the locale (its value modulo 6: '0' en_US, '1' de_DE, '2' ar_EG, '3' ru_RU, '4' el_GR,
// '5' ja_JP), which also becomes ICU's default; the rest of the input is the text. The detector's
// answer must be the one that trying every form at every place of the text gives.
#include <unicode/locid.h>

#include <QDateTime>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string>

#include "FuzzProgram.h"
#include "ext/Dates.h"
#include "platform/text/DateDetector.h"

namespace {

// Latin digits with Latin and German names, Arabic-Indic digits, and month names in Cyrillic,
// Greek and Japanese.
constexpr std::array kLocales{"en_US", "de_DE", "ar_EG", "ru_RU", "el_GR", "ja_JP"};

std::array<const DateDetector*, kLocales.size()> detectors{};

void setUp() {
  for (std::size_t i = 0; i < kLocales.size(); ++i)
    detectors[i] = new DateDetector(icu::Locale(kLocales[i]));
}

std::string shown(const std::optional<QDateTime>& date) {
  return date ? date->toString(Qt::ISODateWithMs).toStdString() : std::string("none");
}

void runOne(FuzzInput& input) {
  if (input.atEnd()) return;
  const std::size_t which = input.data()[0] % kLocales.size();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale(kLocales[which]), status);
  const DateDetector& detector = *detectors[which];
  const QString text = FuzzInput::toText(input.whole().mid(1));

  const std::optional<QDateTime> found = detector.firstDate(text);
  const std::optional<QDateTime> everywhere = detector.firstDateTryingEveryPlace(text);
  if (found != everywhere)
    qFatal("%s: the detector finds %s, every place tried gives %s", kLocales[which],
           shown(found).c_str(), shown(everywhere).c_str());
  KTStrLib::DateFromParsedString(text, detector);
  KTStrLib::dateFromStringFormat(text, QString(), detector);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
