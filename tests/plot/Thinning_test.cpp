/*
 * Checks which record indexes are kept when records are thinned to about a limit: the first, those
 * at a fixed stride after it, and the last.
 */
#include "plot/Thinning.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<qsizetype> kept(qsizetype count, qint64 maxObs) {
  const Thinning thinning(count, maxObs);
  std::vector<qsizetype> indexes;
  for (qsizetype k = 0; k < thinning.size(); ++k) indexes.push_back(thinning.index(k));
  return indexes;
}

TEST(Thinning, StrideRoundedDownFirstAndLastKept) {
  // With 4000 records and a limit of 2000 the stride is 2: indexes 0 to 3998 make 2000, and 3999
  // is added as the 2001st.
  const struct {
    qsizetype count;
    qsizetype size, stride;
    bool lastAdded;  // the last record comes after the stride's own records
  } cases[] = {
      {2000, 2000, 1, false}, {3999, 3999, 1, false}, {4000, 2001, 2, true},
      {4001, 2001, 2, false}, {6000, 2001, 3, true},  {1, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::vector<qsizetype> indexes = kept(c.count, 2000);
    ASSERT_EQ(qsizetype(indexes.size()), c.size);
    EXPECT_EQ(indexes.front(), 0);
    EXPECT_EQ(indexes.back(), c.count - 1);
    // An added last record lies off the stride, so the stride check stops before it.
    const qsizetype strided = c.lastAdded ? c.size - 1 : c.size;
    for (qsizetype k = 0; k < strided; ++k) ASSERT_EQ(indexes[k], k * c.stride);
    EXPECT_EQ(Thinning(c.count, 2000).keepsAll(), c.stride == 1);
  }
}

TEST(Thinning, NeverMoreThanTwiceTheLimit) {
  // 3999 is the worst case: 3999 / 2000 rounds down to 1, so nothing is dropped.
  for (qsizetype count : {3999, 4000, 5999, 7999, 8000, 1000001})
    EXPECT_LE(Thinning(count, 2000).size(), 3999) << count;
}

TEST(Thinning, LimitsOutsideTheUsualRange) {
  EXPECT_EQ(kept(5, -1), (std::vector<qsizetype>{0, 1, 2, 3, 4}));
  EXPECT_EQ(kept(5, 0), (std::vector<qsizetype>{0, 4}));  // taken as 1: first and last
  EXPECT_EQ(kept(0, 2000), (std::vector<qsizetype>{}));
}

}  // namespace
