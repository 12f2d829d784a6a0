/*
 * Locates the records of a delimited byte text at construction and splits a record into fields on
 * request. The constructor walks the text with nextStart() and endOf(), counting records and
 * keeping some of their starts; startOf() repeats part of that walk to find a record again.
 * cells() cuts the record into views, which record() and records() decode.
 */
#include "plot/RecordSpanReader.h"

#include <QByteArrayView>

#include <algorithm>

#include "platform/text/MacRoman.h"

RecordSpanReader::RecordSpanReader(QByteArray macRomanBytes, const QString& FSep,
                                   const QString& RSep, bool doTrim)
    : m_bytes(std::move(macRomanBytes)), m_doTrim(doTrim) {
  // Bytes and characters correspond one to one, so the separator's bytes stand exactly where the
  // separator stands in the decoded text; one that Mac OS Roman cannot hold stands nowhere.
  if (!RSep.isEmpty()) m_RSep = MacRoman::encode(RSep).value_or(QByteArray());
  m_FSepBytes = MacRoman::encode(FSep);
  const qsizetype n = m_bytes.size();
  if (m_RSep.isEmpty()) {
    // No separator, or one that stands nowhere: the whole text is one record.
    if (n > 0) {
      m_checkpoints.push_back(0);
      m_count = 1;
    }
    return;
  }
  // The walk begins as if a separator stood just before the text: nextStart() adds its length
  // back, arrives at 0 and skips empty records at the head.
  for (qsizetype start = nextStart(-qsizetype(m_RSep.size())); start < n;
       start = nextStart(endOf(start))) {
    if (m_count % kCheckpointStride == 0) m_checkpoints.push_back(start);
    ++m_count;
  }
}

qsizetype RecordSpanReader::lineEndAt(qsizetype pos) const {
  const QByteArrayView rest = QByteArrayView(m_bytes).sliced(pos);
  // The bare separator is tried first, so one that itself begins with a carriage return is matched
  // whole.
  if (rest.startsWith(m_RSep)) return m_RSep.size();
  if (rest.startsWith('\r') && rest.sliced(1).startsWith(m_RSep)) return 1 + m_RSep.size();
  return 0;
}

qsizetype RecordSpanReader::nextStart(qsizetype end) const {
  const qsizetype n = m_bytes.size();
  if (m_RSep.isEmpty()) return n;
  // When no separator ended the last record, this lands beyond the text; the result is then not
  // below n, which ends the constructor's loop.
  qsizetype pos = end + m_RSep.size();
  while (pos < n) {
    const qsizetype skip = lineEndAt(pos);
    if (skip == 0) break;
    // Each pass skips one empty line. With LF as separator, in "a", LF, CR LF, LF, "b" the record
    // "a" ends at 1, and pos goes from 2 to 4 to 5, where "b" begins.
    pos += skip;
  }
  return pos;
}

qsizetype RecordSpanReader::endOf(qsizetype start) const {
  if (m_RSep.isEmpty()) return m_bytes.size();
  const qsizetype at = QByteArrayView(m_bytes).indexOf(m_RSep, start);
  return at < 0 ? m_bytes.size() : at;
}

qsizetype RecordSpanReader::textEndOf(qsizetype start) const {
  const qsizetype end = endOf(start);
  // The carriage return is dropped only when a separator follows; one at the very end of the text
  // stays in the field.
  return end < m_bytes.size() && end > start && m_bytes.at(end - 1) == '\r' ? end - 1 : end;
}

qsizetype RecordSpanReader::startOf(qsizetype index) const {
  // Index 37 starts from checkpoint 2, which is record 32, and walks 5 records on; with the cursor
  // at 36 it walks one.
  qsizetype at = index / kCheckpointStride * kCheckpointStride;
  qsizetype start = m_checkpoints[std::size_t(index / kCheckpointStride)];
  // The cursor serves only between the checkpoint and the index, since the walk goes forward
  // alone. Its initial -1 never qualifies.
  if (m_cursorIndex >= at && m_cursorIndex <= index) {
    at = m_cursorIndex;
    start = m_cursorStart;
  }
  for (; at < index; ++at) start = nextStart(endOf(start));
  m_cursorIndex = index;
  m_cursorStart = start;
  return start;
}

QList<RecordCell> RecordSpanReader::cells(qsizetype index, qsizetype fields) const {
  // Stored places still count the dropped records, so the index is shifted by m_first.
  const qsizetype start = startOf(m_first + index);
  const QByteArrayView text = QByteArrayView(m_bytes).sliced(start, textEndOf(start) - start);
  QList<RecordCell> cells;
  // A separator Mac OS Roman cannot hold stands nowhere: the whole record is one field.
  const QByteArrayView separator = m_FSepBytes ? QByteArrayView(*m_FSepBytes) : QByteArrayView();
  // A separator at the end of the record leaves one more, empty field: "a,b," split at commas
  // gives three.
  for (qsizetype pos = 0; cells.size() < fields;) {
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator, pos);
    const RecordCell cell =
        RecordCell::fromMacRoman(text.sliced(pos, (at < 0 ? text.size() : at) - pos));
    cells.append(m_doTrim ? cell.trimmed() : cell);
    if (at < 0) break;
    pos = at + separator.size();
  }
  return cells;
}

QStringList RecordSpanReader::record(qsizetype index) const { return record(index, kAllFields); }

QStringList RecordSpanReader::record(qsizetype index, qsizetype fields) const {
  QStringList record;
  for (const RecordCell& cell : cells(index, fields)) record.append(cell.toString());
  return record;
}

QList<QStringList> RecordSpanReader::records() const {
  QList<QStringList> all;
  all.reserve(count());
  for (qsizetype i = 0; i < count(); ++i) all.append(record(i));
  return all;
}

void RecordSpanReader::removeFirst() {
  // On an empty reader nothing moves, so m_first never passes m_count and count() never turns
  // negative.
  if (!isEmpty()) ++m_first;
}

void RecordSpanReader::clear() {
  m_checkpoints = {};
  m_count = 0;
  m_first = 0;
  // The cursor's place belongs to the old text and must be forgotten with it.
  m_cursorIndex = -1;
  m_bytes = QByteArray();
}
