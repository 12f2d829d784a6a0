#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

#include "plot/RecordCell.h"

// A delimited text held as its Mac OS Roman bytes and split into records lazily: the records'
// places are found at once, and a record's fields are split only when it is asked for. It yields
// what KTStrLib::allocDatabase gives for the decoded text (empty records skipped, fields trimmed of
// spaces when asked), except that a carriage return standing right before a record separator
// belongs to the line ending: a file of CR LF lines read at line feeds keeps no CR in its last
// fields, and a line of a CR alone is an empty line. A reader that keeps a few records of a long
// file pays for those alone, and its cells are views of the text, never copies. Only every
// kCheckpointStride-th record's place is kept, so that a file of very short lines costs little
// more than its own size; reading the records in order stays one pass.
// Reading moves a cursor, const as it is: a reader is not to be shared between threads.
class RecordSpanReader {
 public:
  RecordSpanReader() = default;
  RecordSpanReader(QByteArray macRomanBytes, const QString& FSep, const QString& RSep, bool doTrim);

  qsizetype count() const { return m_count - m_first; }
  bool isEmpty() const { return count() == 0; }
  // The fields of record `index` (0 ≤ index < count()).
  QStringList record(qsizetype index) const;
  // Its first `fields` fields alone (fewer when it has fewer), so that a reader of a few columns
  // never splits up a line of millions.
  QStringList record(qsizetype index, qsizetype fields) const;
  // Every record at once, as allocDatabase gives them.
  QList<QStringList> records() const;
  // The fields of record `index` as views of the text, valid while the reader holds it; its first
  // `fields` fields alone when that is given.
  QList<RecordCell> cells(qsizetype index, qsizetype fields = kAllFields) const;

  // Drops the first record (the header line of a recording).
  void removeFirst();
  // Drops every record and the text.
  void clear();

 private:
  static constexpr qsizetype kCheckpointStride = 16;
  static constexpr qsizetype kAllFields = std::numeric_limits<qsizetype>::max();

  // Where the record that follows the one ending at `end` begins (past empty records), or the
  // text's size when none follows.
  qsizetype nextStart(qsizetype end) const;
  // Where the record separator that ends the record beginning at `start` stands, or the text's
  // size.
  qsizetype endOf(qsizetype start) const;
  // Where the record's text ends: before a carriage return that stands before its separator.
  qsizetype textEndOf(qsizetype start) const;
  // Whether a record separator, or a carriage return and one, stands at `pos`: its length then.
  qsizetype lineEndAt(qsizetype pos) const;
  // Where record `index` (counting the dropped ones) begins.
  qsizetype startOf(qsizetype index) const;

  QByteArray m_bytes;
  QByteArray m_RSep;                      // empty when the text is one record
  std::optional<QByteArray> m_FSepBytes;  // none when Mac OS Roman cannot hold it
  bool m_doTrim = false;
  qsizetype m_count = 0;
  qsizetype m_first = 0;
  std::vector<qsizetype> m_checkpoints;  // the start of records 0, kCheckpointStride, …
  // The last record asked for, so that asking for the next one does not search from a checkpoint.
  mutable qsizetype m_cursorIndex = -1;
  mutable qsizetype m_cursorStart = 0;
};
