#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A delimited text held as its Mac OS Roman bytes and split into records lazily: the records'
// places are found at once, and a record's fields are split only when it is asked for. It yields
// exactly what KTStrLib::allocDatabase gives for the decoded text (empty records skipped, fields
// trimmed of spaces when asked), so a reader that keeps a few records of a long file pays for those
// alone.
class RecordSpanReader {
 public:
  RecordSpanReader() = default;
  RecordSpanReader(QByteArray macRomanBytes, const QString& FSep, const QString& RSep, bool doTrim);

  qsizetype count() const { return qsizetype(m_spans.size()) - m_first; }
  bool isEmpty() const { return count() == 0; }
  // The fields of record `index` (0 ≤ index < count()).
  QStringList record(qsizetype index) const;
  // Every record at once, as allocDatabase gives them.
  QList<QStringList> records() const;

  // Drops the first record (the header line of a recording).
  void removeFirst();
  // Drops every record and the text.
  void clear();

 private:
  QByteArray m_bytes;
  QString m_FSep;
  bool m_doTrim = false;
  std::vector<std::pair<qsizetype, qsizetype>> m_spans;  // start and length of each record
  qsizetype m_first = 0;
};
