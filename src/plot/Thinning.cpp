#include "plot/Thinning.h"

Thinning::Thinning(qsizetype count, qint64 maxObs) : m_count(count) {
  if (count <= 0) return;
  // maxObs 0 is taken as 1: the first and the last record stay, so something is still drawn.
  if (maxObs >= 0 && count > maxObs) m_stride = count / (maxObs > 0 ? maxObs : 1);
  m_taken = (count + m_stride - 1) / m_stride;
  m_size = m_taken + ((m_taken - 1) * m_stride != count - 1 ? 1 : 0);
}
