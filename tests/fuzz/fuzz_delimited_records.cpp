// Delimited records and databases as a recording file's text holds them: the first field is the
// field separator, the second the record separator, the third a run length and the switches, the
// rest the text. Also the text between tags and brackets, and trimming, over the same text.
#include "FuzzProgram.h"
#include "ext/Records.h"
#include "ext/Text.h"

namespace {

void runOne(FuzzInput& input) {
  using namespace KTStrLib;
  const QString fieldSep = input.text();
  const QString recordSep = input.text();
  const QByteArray switches = input.bytes().leftJustified(2, '\0');
  const qint64 minSepCount = qint8(switches[0]);
  const bool trim = switches[1] & 1;
  const QString text = input.restText();

  const QList<QStringList> database = allocDatabase(text, fieldSep, recordSep, trim);
  const QList<QStringList> runs = allocDatabase(text, fieldSep, minSepCount, recordSep, trim);
  QStringList record = allocRecord(text, fieldSep, minSepCount, trim);
  removeEmptyFieldsFromRecord(record);
  for (const QList<QStringList>* db : {&database, &runs}) {
    for (const QStringList& r : *db) {
      recordField(r, minSepCount);
      trimmedRecordField(r, -1);
    }
    qint64 index = 0;
    databaseContainsField(*db, fieldSep, minSepCount, trim, index);
    blockFromDatabase(*db, fieldSep, recordSep);
  }
  blockFromRecord(record, fieldSep, recordSep);

  stringBetweenTags(fieldSep, text, QStringLiteral("-"));
  stringBetweenBrackets(text, fieldSep, recordSep, kTrimBoth, QStringLiteral("-"));
  stringByTrimmingCharacter(text, fieldSep, switches[1] >> 1);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
