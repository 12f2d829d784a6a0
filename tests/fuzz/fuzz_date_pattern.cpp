// Date patterns from the preferences file: the first field of the input is the pattern, the rest
// a text read in it. Reads the text in the pattern, formats a date in it and reads that back, and
// moves a date by an interval. Making a formatter costs most of an input's time, so each input
// formats one date, picked by the text's length: an ordinary one, one at the end of the range, or
// none.
#include <QDateTime>
#include <QTimeZone>

#include <unicode/locid.h>

#include "FuzzProgram.h"
#include "ext/Dates.h"

namespace {

void setUp() {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
}

void runOne(FuzzInput& input) {
  using namespace KTStrLib;
  static const QList<QDateTime> dates = {
      QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999)),
      QDateTime(QDate(275759, 9, 13), QTime(0, 0), QTimeZone::utc()),
      QDateTime(),
  };
  const QString pattern = input.text();
  const QString text = input.restText();
  dateFromStringFormat(text, pattern);
  const QDateTime& date = dates[text.size() % dates.size()];
  dateFromStringFormat(stringFromDateFormat(date, pattern), pattern);
  formattedStringAtInterval(pattern, text.size() * 86400.5 - 1e6, dates.first());
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne, setUp);
