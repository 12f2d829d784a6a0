#include "plot/RecordSpanReader.h"

#include <QByteArrayView>

#include <algorithm>

#include "ext/Records.h"
#include "platform/text/MacRoman.h"

RecordSpanReader::RecordSpanReader(QByteArray macRomanBytes, const QString& FSep,
                                   const QString& RSep, bool doTrim)
    : m_bytes(std::move(macRomanBytes)), m_FSep(FSep), m_doTrim(doTrim) {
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
  for (qsizetype start = nextStart(-qsizetype(m_RSep.size())); start < n;
       start = nextStart(endOf(start))) {
    if (m_count % kCheckpointStride == 0) m_checkpoints.push_back(start);
    ++m_count;
  }
}

qsizetype RecordSpanReader::nextStart(qsizetype end) const {
  const qsizetype n = m_bytes.size();
  if (m_RSep.isEmpty()) return n;
  qsizetype pos = end + m_RSep.size();
  const QByteArrayView text(m_bytes);
  while (pos < n && text.sliced(pos).startsWith(m_RSep)) pos += m_RSep.size();
  return pos;
}

qsizetype RecordSpanReader::endOf(qsizetype start) const {
  if (m_RSep.isEmpty()) return m_bytes.size();
  const qsizetype at = QByteArrayView(m_bytes).indexOf(m_RSep, start);
  return at < 0 ? m_bytes.size() : at;
}

qsizetype RecordSpanReader::startOf(qsizetype index) const {
  qsizetype at = index / kCheckpointStride * kCheckpointStride;
  qsizetype start = m_checkpoints[std::size_t(index / kCheckpointStride)];
  if (m_cursorIndex >= at && m_cursorIndex <= index) {
    at = m_cursorIndex;
    start = m_cursorStart;
  }
  for (; at < index; ++at) start = nextStart(endOf(start));
  m_cursorIndex = index;
  m_cursorStart = start;
  return start;
}

QStringList RecordSpanReader::record(qsizetype index) const {
  const qsizetype start = startOf(m_first + index);
  const QByteArray bytes =
      QByteArray::fromRawData(m_bytes.constData() + start, endOf(start) - start);
  return KTStrLib::allocRecord(MacRoman::decode(bytes), m_FSep, m_doTrim);
}

QStringList RecordSpanReader::record(qsizetype index, qsizetype fields) const {
  // A separator Mac OS Roman cannot hold stands nowhere: the whole record is one field.
  if (!m_FSepBytes || m_FSepBytes->isEmpty()) return record(index).mid(0, fields);
  const qsizetype start = startOf(m_first + index);
  const qsizetype end = endOf(start);
  const QByteArrayView text = QByteArrayView(m_bytes).sliced(start, end - start);
  qsizetype cut = -m_FSepBytes->size();
  for (qsizetype k = 0; k < fields && cut < text.size(); ++k) {
    const qsizetype at = text.indexOf(*m_FSepBytes, cut + m_FSepBytes->size());
    cut = at < 0 ? text.size() : at;
  }
  // Taken with the separator that ends it, a leading empty field still splits as one.
  const qsizetype length = std::min(cut + m_FSepBytes->size(), text.size());
  const QByteArray bytes = QByteArray::fromRawData(m_bytes.constData() + start, length);
  return KTStrLib::allocRecord(MacRoman::decode(bytes), m_FSep, m_doTrim).mid(0, fields);
}

QList<QStringList> RecordSpanReader::records() const {
  QList<QStringList> all;
  all.reserve(count());
  for (qsizetype i = 0; i < count(); ++i) all.append(record(i));
  return all;
}

void RecordSpanReader::removeFirst() {
  if (!isEmpty()) ++m_first;
}

void RecordSpanReader::clear() {
  m_checkpoints = {};
  m_count = 0;
  m_first = 0;
  m_cursorIndex = -1;
  m_bytes = QByteArray();
}
