/*
 * Checks splitting text into records and databases, reading and searching them, and joining them
 * back into text. A record is a QStringList of fields and a database is a QList of records. Most
 * tests walk a local table of cases and stream the input or index into the failure message, so
 * that a failing row can be identified. Parsing comes in two forms, one that splits at an exact
 * separator string and one that splits at runs of separator characters. One test sends joined text
 * back through the parser, which ties both directions together.
 */
#include "ext/Records.h"

#include <gtest/gtest.h>

using namespace KTStrLib;

// The separator is matched as one literal string and each occurrence splits, so neighbours give an
// empty field: the three tabs in "a\t b \t\tc" make four fields. Empty text gives no fields at
// all, while a lone separator gives two empty ones. Trimming takes the spaces around a field but
// leaves the "\r" of "h2\r" in place.
TEST(RecordBySeparator, Table) {
  const struct {
    QString text, sep;
    bool trim;
    QStringList expected;
  } cases[] = {
      {"a\t b \t\tc", "\t", true, {"a", "b", "", "c"}},
      {"a\t b \t\tc", "\t", false, {"a", " b ", "", "c"}},
      {"", "\t", false, {}},
      {QString(), "\t", true, {}},
      {"\t", "\t", false, {"", ""}},
      {"a<>b<>", "<>", false, {"a", "b", ""}},
      {"<>a", "<>", false, {"", "a"}},
      {"a<><>>b", "<>", false, {"a", "", ">b"}},
      {"aXb", "x", false, {"aXb"}},  // literal and with case
      {"h1\th2\r", "\t", true, {"h1", "h2\r"}},
      {"   ", "\t", true, {""}},
      {"a b", "", false, {"a b"}},  // no separator, no split
  };
  for (const auto& c : cases)
    EXPECT_EQ(allocRecord(c.text, c.sep, c.trim), c.expected) << c.text.toStdString();
}

// A line with no characters yields no record, so "\n\n" gives an empty database and a final "\n"
// adds nothing. A line of spaces does count, even with trimming, where it becomes a record with
// one empty field. Splitting CRLF text at "\n" alone leaves the "\r" on the last field of the
// line, as in "b\r".
TEST(DatabaseBySeparator, Table) {
  using Db = QList<QStringList>;
  const struct {
    QString text, fsep, rsep;
    bool trim;
    Db expected;
  } cases[] = {
      {"h1\th2\n\n1\t2\n", "\t", "\n", true, Db{{"h1", "h2"}, {"1", "2"}}},
      {"\nh1\th2", "\t", "\n", true, Db{{"h1", "h2"}}},
      {"   ", "\t", "\n", true, Db{{""}}},
      {"   ", "\t", "\n", false, Db{{"   "}}},
      {"a\tb", "\t", "\n", false, Db{{"a", "b"}}},
      {"", "\t", "\n", false, Db{}},
      {"\n\n", "\t", "\n", false, Db{}},
      {"a,b\r\nc\r\n", ",", "\r\n", false, Db{{"a", "b"}, {"c"}}},
      {"a,b\r\nc", ",", "\n", false, Db{{"a", "b\r"}, {"c"}}},
      {"a\nb", ",", "", false, Db{{"a\nb"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(allocDatabase(c.text, c.fsep, c.rsep, c.trim), c.expected) << c.text.toStdString();
}

// Here the separators are a set of characters, and only a run of at least minCount of them splits.
// In "a;,b;c" with a minimum of 2 the mixed run ";," splits and the single ";" stays in "b;c". A
// minimum of 0 works like 1, and -1 turns splitting off. Runs at either end give no empty fields,
// unlike the exact separator form.
TEST(RecordBySeparatorRuns, Table) {
  const struct {
    QString text, seps;
    qint64 minCount;
    bool trim;
    QStringList expected;
  } cases[] = {
      {"a  b c", " ", 2, false, {"a", "b c"}},
      {"a  b c", " ", 1, false, {"a", "b", "c"}},
      {"a  b c", " ", 0, false, {"a", "b", "c"}},
      {"a  b c", " ", -1, false, {"a  b c"}},
      {"a  b c", " ", -1, true, {"a  b c"}},
      {"  a  ", " ", 1, true, {"a"}},
      {"  a  ", " ", 1, false, {"a"}},
      {",x,,y,", ",", 1, false, {"x", "y"}},
      {",x,,y,", ",", 2, false, {",x", "y,"}},
      {"a;, b ,;c", ",;", 2, true, {"a", "b", "c"}},
      {"a;,b;c", ",;", 2, false, {"a", "b;c"}},
      {"a, b ,c", ",", 1, true, {"a", "b", "c"}},
      {"a, b ,c", ",", 1, false, {"a", " b ", "c"}},
      {",,", ",", 1, true, {}},
      {"", ",", 1, false, {}},
      {" x ", ",", 1, true, {" x "}},  // no run: the text stays whole, spaces included
  };
  for (const auto& c : cases)
    EXPECT_EQ(allocRecord(c.text, c.seps, c.minCount, c.trim), c.expected)
        << c.text.toStdString() << " min " << c.minCount;
}

TEST(DatabaseBySeparatorRuns, SkipsEmptyLines) {
  // The field minimum of 2 splits "c   d e" at its three spaces but not at the single one, which
  // leaves "d e" whole.
  const QList<QStringList> expected{{"a", "b"}, {"c", "d e"}};
  EXPECT_EQ(allocDatabase("a  b\n\nc   d e\n", " ", 2, "\n", false), expected);
  EXPECT_TRUE(allocDatabase("", " ", 2, "\n", false).isEmpty());
}

// The list is changed in place and the order of the remaining fields is kept. A field is empty
// only when its length is zero, so the single space survives.
TEST(RemoveEmptyFields, KeepsSpaces) {
  QStringList r{"", "a", "", " "};
  removeEmptyFieldsFromRecord(r);
  EXPECT_EQ(r, (QStringList{"a", " "}));
  QStringList empty;
  removeEmptyFieldsFromRecord(empty);
  EXPECT_TRUE(empty.isEmpty());
}

// An index outside the record gives an empty string, also for a record without fields. INT64_MIN
// is in the table because cutting it down to 32 bits would turn it into 0 and return "a".
TEST(BoundedFieldAccess, Table) {
  const QStringList ab{"a", "b"};
  const QStringList spaced{" a "};
  const struct {
    QStringList record;
    qint64 index;
    QString field, trimmed;
  } cases[] = {
      {ab, 0, "a", "a"},       {ab, 1, "b", "b"},   {ab, 2, "", ""},
      {ab, -1, "", ""},        {{}, 0, "", ""},     {{}, -1, "", ""},
      {spaced, 0, " a ", "a"}, {spaced, 1, "", ""}, {ab, INT64_MIN, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recordField(c.record, c.index), c.field) << c.index;
    EXPECT_EQ(trimmedRecordField(c.record, c.index), c.trimmed) << c.index;
    // QString treats a null string as equal to "", so the comparisons above cannot tell them
    // apart. This check requires a non-null result even when the index is out of range.
    EXPECT_FALSE(recordField(c.record, c.index).isNull());
  }
}

// Both calls use indexes that exist. No result is fixed here for an index out of range, in
// contrast to the bounded access above.
TEST(UncheckedAccess, RecordAndField) {
  const QList<QStringList> db{{"a", "b"}, {"c"}};
  EXPECT_EQ(record(db, 1), QStringList{"c"});
  EXPECT_EQ(databaseRecordField(db, 0, 1), "b");
}

// The number of elements decides, not what they hold: one empty string or one empty record is
// enough.
TEST(ContainsObjects, AnyList) {
  EXPECT_FALSE(containsObjects(QStringList{}));
  EXPECT_TRUE(containsObjects(QStringList{""}));
  EXPECT_TRUE(containsObjects(QList<QStringList>{{}}));
}

TEST(FieldSearch, FindsFirstMatchingRecord) {
  const QList<QStringList> db{{"x", "1"}, {"Y", "2"}};
  // No search in this database can give 42, so the later checks prove that the call wrote to row.
  qint64 row = 42;
  EXPECT_TRUE(databaseContainsField(db, "y", 0, false, row));
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(databaseContainsField(db, "y", 0, true, row));
  // The failed search has to overwrite the 1 left by the search before it.
  EXPECT_EQ(row, -1);
}

TEST(FieldSearch, Table) {
  // The record without fields sits before "y", so the case-sensitive search for "y" must pass both
  // "Y" and the empty record to reach row 3.
  const QList<QStringList> db{{"x", "1"}, {"Y", "2"}, {}, {"y"}};
  const struct {
    QString text;
    qint64 index;
    bool caseSensitive;
    bool found;
    qint64 row;
  } cases[] = {
      {"y", 0, false, true, 1},   {"y", 0, true, true, 3}, {"Y", 0, true, true, 1},
      {"z", 0, false, false, -1}, {"2", 1, true, true, 1}, {"2", 5, true, false, -1},
      {"x", -1, true, false, -1},
  };
  for (const auto& c : cases) {
    // Resetting row for each case keeps a result of the previous case from passing as this one's.
    qint64 row = 42;
    EXPECT_EQ(databaseContainsField(db, c.text, c.index, c.caseSensitive, row), c.found)
        << c.text.toStdString();
    EXPECT_EQ(row, c.row) << c.text.toStdString();
    // The form without a row argument must give the same answer.
    EXPECT_EQ(databaseContainsField(db, c.text, c.index, c.caseSensitive), c.found);
  }
  qint64 row = 42;
  EXPECT_FALSE(databaseContainsField({}, "x", 0, true, row));
  EXPECT_EQ(row, -1);
}

TEST(DictionarySearch, Table) {
  const QVariantMap red{{"linename", "TempC"}, {"linecolor", "red"}};
  const QVariantMap blue{{"linename", "tempc"}, {"linecolor", "blue"}};
  const QVariantMap keyless{{"linecolor", "green"}};
  const QVariantMap number{{"linename", 5}};
  // The map without the key and the one with a number come first, so each search has to get past
  // them before it reaches a text value.
  const QList<QVariantMap> styles{keyless, number, red, blue};
  // Without regard to case both red and blue match, and the earlier one in the list wins.
  EXPECT_EQ(dictionaryContainingField(styles, "TEMPC", "linename", false), red);
  EXPECT_EQ(dictionaryContainingField(styles, "tempc", "linename", true), blue);
  EXPECT_EQ(dictionaryContainingField(styles, "TEMPC", "linename", true), std::nullopt);
  // The number 5 is not converted to text for the comparison, so "5" does not find it.
  EXPECT_EQ(dictionaryContainingField(styles, "5", "linename", true), std::nullopt);
  EXPECT_EQ(dictionaryContainingField({}, "x", "linename", true), std::nullopt);
}

// An empty record gives no text, not even the end string, while an empty last field is kept, as in
// "a,;". The row with "::" expects the text to finish with the field separator instead of echr.
TEST(Blocks, FromRecord) {
  const QStringList ab{"a", "b"};
  const struct {
    QStringList record;
    QString fsep, echr, expected;
  } cases[] = {
      {ab, "\t", "\n", "a\tb\n"},     {ab, "::", "\n", "a::b::"}, {ab, "\t", "\t", "a\tb\t"},
      {ab, "\t", "\r\n", "a\tb\r\n"}, {{}, "\t", "\n", ""},       {{"a"}, "\t", "", "a"},
      {{"a", ""}, ",", ";", "a,;"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(blockFromRecord(c.record, c.fsep, c.echr), c.expected) << c.fsep.toStdString();
}

TEST(Blocks, FromDatabase) {
  // The last record gets its end string too, so the block closes with "\n".
  EXPECT_EQ(blockFromDatabase({{"a", "b"}, {"c"}}, "\t", "\n"), "a\tb\nc\n");
  EXPECT_EQ(blockFromDatabase({}, "\t", "\n"), "");
}

TEST(Blocks, RoundTripThroughParser) {
  const QList<QStringList> db{{"Dev:Date_Time", "TempC"}, {"2026-12-18 09:00", "21.5"}};
  // The final "\r\n" must not come back as an extra record. The round trip also relies on fields
  // that contain no separator and have no spaces at their ends, since the parser trims here.
  EXPECT_EQ(allocDatabase(blockFromDatabase(db, "\t", "\r\n"), "\t", "\r\n", true), db);
}

TEST(ContainsKey, EqualKeys) {
  const QVariantMap d{{"symbolcolor", "red"}, {"empty", QVariant()}};
  // The key is put together at run time, so it has to match by its characters and not by sharing
  // storage with the stored key.
  EXPECT_TRUE(KTVStrLib::containsKey(d, QString("symbol") + "color"));
  // Presence of the key is what counts; its value is an invalid QVariant.
  EXPECT_TRUE(KTVStrLib::containsKey(d, "empty"));
  EXPECT_FALSE(KTVStrLib::containsKey(d, "SymbolColor"));
  EXPECT_FALSE(KTVStrLib::containsKey({}, "x"));
}
