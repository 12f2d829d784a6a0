#include "plot/RecordSpanReader.h"

#include <QByteArrayView>

#include "ext/Records.h"
#include "platform/text/MacRoman.h"

RecordSpanReader::RecordSpanReader(QByteArray macRomanBytes, const QString& FSep,
                                   const QString& RSep, bool doTrim)
    : m_bytes(std::move(macRomanBytes)), m_FSep(FSep), m_doTrim(doTrim) {
  const qsizetype n = m_bytes.size();
  // Bytes and characters correspond one to one, so the separator's bytes stand exactly where the
  // separator stands in the decoded text; one that Mac OS Roman cannot hold stands nowhere.
  const std::optional<QByteArray> sep = RSep.isEmpty() ? std::nullopt : MacRoman::encode(RSep);
  const QByteArrayView text(m_bytes);
  qsizetype start = 0;
  if (sep) {
    for (qsizetype at = text.indexOf(*sep, 0); at >= 0; at = text.indexOf(*sep, start)) {
      if (at > start) m_spans.emplace_back(start, at - start);
      start = at + sep->size();
    }
  }
  if (start < n) m_spans.emplace_back(start, n - start);
}

QStringList RecordSpanReader::record(qsizetype index) const {
  const auto [start, length] = m_spans[std::size_t(m_first + index)];
  const QByteArray bytes = QByteArray::fromRawData(m_bytes.constData() + start, length);
  return KTStrLib::allocRecord(MacRoman::decode(bytes), m_FSep, m_doTrim);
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
  m_spans = {};
  m_first = 0;
  m_bytes = QByteArray();
}
