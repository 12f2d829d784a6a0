#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// Delimited records (a list of field texts) and databases (a list of records).
namespace KTStrLib {

// `text` cut at every occurrence of `FSep` (literal, case-sensitive); with `doTrim` spaces are
// trimmed off both ends of every field. An empty or null text gives no fields; an empty `FSep`
// gives the whole text as one field.
QStringList allocRecord(const QString& text, const QString& FSep, bool doTrim);

// `text` cut at every `RSep`, empty pieces skipped, each piece a record by `allocRecord`.
QList<QStringList> allocDatabase(const QString& text, const QString& FSep, const QString& RSep,
                                 bool doTrim);

// `text` cut at runs of the characters of `FSep` that are at least `minSepCount` long (taken as
// unsigned: 0 and 1 make every run a separator, a negative count none). With `doTrim` separator
// characters are first removed at both ends and spaces are trimmed off every field.
QStringList allocRecord(const QString& text, const QString& FSep, qint64 minSepCount, bool doTrim);

// `text` cut at every `RSep`, empty pieces skipped, each piece a record by the run parser above.
QList<QStringList> allocDatabase(const QString& text, const QString& FSep, qint64 minSepCount,
                                 const QString& RSep, bool doTrim);

// Removes every field of length 0; fields of spaces remain.
void removeEmptyFieldsFromRecord(QStringList& record);

// True when the list holds at least one element.
template <typename T>
bool containsObjects(const QList<T>& list) {
  return !list.isEmpty();
}

// The record at `index`; the index must exist.
QStringList record(const QList<QStringList>& database, qint64 index);

// The field at column `col` of record `row`; both must exist.
QString databaseRecordField(const QList<QStringList>& database, qint64 row, qint64 col);

// The field at `index`, or "" when the record has none there (negative indexes included).
QString recordField(const QStringList& record, qint64 index);

// As `recordField`, trimmed of spaces at both ends.
QString trimmedRecordField(const QStringList& record, qint64 index);

// True when some record's field at `index` equals `text`. Records without that field never match.
bool databaseContainsField(const QList<QStringList>& database, const QString& text, qint64 index,
                           bool caseSensitive);

// As above; `fieldIndex` receives the position of the first matching record, or -1.
bool databaseContainsField(const QList<QStringList>& database, const QString& text, qint64 index,
                           bool caseSensitive, qint64& fieldIndex);

// The first dictionary whose text value under `key` equals `text`; none when no dictionary has one
// (a dictionary without the key, or with a value that is not text, does not match).
std::optional<QVariantMap> dictionaryContainingField(const QList<QVariantMap>& dictionaries,
                                                     const QString& text, const QString& key,
                                                     bool caseSensitive);

// Every field followed by `FSep`, the last one-character separator replaced by `echr` (a longer
// separator stays and gets no record end); "" for an empty record.
QString blockFromRecord(const QStringList& record, const QString& FSep, const QString& echr);

// The blocks of all records, each ended by `recordSep`, joined with nothing between them.
QString blockFromDatabase(const QList<QStringList>& database, const QString& FSep,
                          const QString& recordSep);

}  // namespace KTStrLib

namespace KTVStrLib {

// True when `key` is one of the dictionary's keys.
bool containsKey(const QVariantMap& dictionary, const QString& key);

}  // namespace KTVStrLib
