#pragma once

#include <QtGlobal>

// Which of `count` records thinning to `maxObs` keeps: the records at every multiple of the
// stride (count divided by maxObs, rounded down), followed by the last record when the stride did
// not reach it. Up to maxObs records, or a negative maxObs, keep every record.
class Thinning {
 public:
  Thinning(qsizetype count, qint64 maxObs);

  bool keepsAll() const { return m_stride == 1; }
  // The number of records kept.
  qsizetype size() const { return m_size; }
  // The index, among all records, of the k-th record kept (0 ≤ k < size()).
  qsizetype index(qsizetype k) const { return k < m_taken ? k * m_stride : m_count - 1; }

 private:
  qsizetype m_count = 0;
  qsizetype m_stride = 1;
  qsizetype m_taken = 0;  // records taken by the stride
  qsizetype m_size = 0;
};
