#include "ext/Records.h"

#include "ext/Text.h"

namespace {

QString trimSpaces(const QString& s) {
  return KTStrLib::stringByTrimmingCharacter(s, QStringLiteral(" "), kTrimBoth);
}

// Splits at every occurrence of `sep`; an empty separator leaves the text whole.
QStringList splitLiterally(const QString& text, const QString& sep, Qt::SplitBehavior behavior) {
  if (sep.isEmpty()) {
    if (text.isEmpty() && behavior == Qt::SkipEmptyParts) return {};
    return {text};
  }
  return text.split(sep, behavior, Qt::CaseSensitive);
}

// Reads a "{start, length}" entry of characterRunRanges.
std::pair<qsizetype, qsizetype> parseRange(const QString& entry) {
  const QStringList parts = entry.mid(1, entry.size() - 2).split(QStringLiteral(", "));
  return {parts.value(0).toLongLong(), parts.value(1).toLongLong()};
}

icu::UnicodeSet setOf(const QString& characters) {
  icu::UnicodeSet set;
  set.addAll(icu::UnicodeString(false, reinterpret_cast<const char16_t*>(characters.constData()),
                                static_cast<int32_t>(characters.size())));
  return set;
}

bool textEquals(const QString& a, const QString& b, bool caseSensitive) {
  return a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

namespace KTStrLib {

QStringList allocRecord(const QString& text, const QString& FSep, bool doTrim) {
  if (text.isEmpty()) return {};
  QStringList fields = splitLiterally(text, FSep, Qt::KeepEmptyParts);
  if (doTrim)
    for (QString& field : fields) field = trimSpaces(field);
  return fields;
}

QList<QStringList> allocDatabase(const QString& text, const QString& FSep, const QString& RSep,
                                 bool doTrim) {
  QList<QStringList> database;
  for (const QString& line : splitLiterally(text, RSep, Qt::SkipEmptyParts))
    database.append(allocRecord(line, FSep, doTrim));
  return database;
}

QStringList allocRecord(const QString& text, const QString& FSep, qint64 minSepCount, bool doTrim) {
  const QString line = doTrim ? stringByTrimmingCharacter(text, FSep, kTrimBoth) : text;
  if (line.isEmpty()) return {};
  const QStringList runs = characterRunRanges(line, setOf(FSep), static_cast<quint64>(minSepCount));
  if (runs.isEmpty()) return {line};

  QStringList fields;
  qsizetype fieldStart = 0;
  for (const QString& entry : runs) {
    const auto [start, length] = parseRange(entry);
    if (start > fieldStart) fields.append(line.sliced(fieldStart, start - fieldStart));
    fieldStart = start + length;
  }
  if (fieldStart < line.size()) fields.append(line.sliced(fieldStart));
  if (doTrim)
    for (QString& field : fields) field = trimSpaces(field);
  return fields;
}

QList<QStringList> allocDatabase(const QString& text, const QString& FSep, qint64 minSepCount,
                                 const QString& RSep, bool doTrim) {
  QList<QStringList> database;
  for (const QString& line : splitLiterally(text, RSep, Qt::SkipEmptyParts))
    database.append(allocRecord(line, FSep, minSepCount, doTrim));
  return database;
}

void removeEmptyFieldsFromRecord(QStringList& record) {
  record.removeIf([](const QString& field) { return field.isEmpty(); });
}

QStringList record(const QList<QStringList>& database, qint64 index) { return database.at(index); }

QString databaseRecordField(const QList<QStringList>& database, qint64 row, qint64 col) {
  return database.at(row).at(col);
}

QString recordField(const QStringList& record, qint64 index) {
  if (index < 0 || index >= record.size()) return QStringLiteral("");
  return record.at(index);
}

QString trimmedRecordField(const QStringList& record, qint64 index) {
  return trimSpaces(recordField(record, index));
}

bool databaseContainsField(const QList<QStringList>& database, const QString& text, qint64 index,
                           bool caseSensitive) {
  qint64 ignored;
  return databaseContainsField(database, text, index, caseSensitive, ignored);
}

bool databaseContainsField(const QList<QStringList>& database, const QString& text, qint64 index,
                           bool caseSensitive, qint64& fieldIndex) {
  for (qsizetype row = 0; row < database.size(); ++row) {
    const QStringList& fields = database.at(row);
    if (index >= 0 && index < fields.size() && textEquals(fields.at(index), text, caseSensitive)) {
      fieldIndex = row;
      return true;
    }
  }
  fieldIndex = -1;
  return false;
}

std::optional<QVariantMap> dictionaryContainingField(const QList<QVariantMap>& dictionaries,
                                                     const QString& text, const QString& key,
                                                     bool caseSensitive) {
  for (const QVariantMap& dictionary : dictionaries) {
    const QVariant value = dictionary.value(key);
    if (value.typeId() == QMetaType::QString && textEquals(value.toString(), text, caseSensitive))
      return dictionary;
  }
  return std::nullopt;
}

QString blockFromRecord(const QStringList& record, const QString& FSep, const QString& echr) {
  QString block;
  for (const QString& field : record) {
    block.append(field);
    block.append(FSep);
  }
  // Only a separator that fits in the block's last character is swapped for the record end.
  if (FSep != echr && FSep.size() == 1 && block.endsWith(FSep))
    block.replace(block.size() - 1, 1, echr);
  return block;
}

QString blockFromDatabase(const QList<QStringList>& database, const QString& FSep,
                          const QString& recordSep) {
  QString block;
  for (const QStringList& fields : database) block.append(blockFromRecord(fields, FSep, recordSep));
  return block;
}

}  // namespace KTStrLib

namespace KTVStrLib {

bool containsKey(const QVariantMap& dictionary, const QString& key) {
  return dictionary.contains(key);
}

}  // namespace KTVStrLib
