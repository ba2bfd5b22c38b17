/*
 * Runs two smoothing functions in place on hand-made counts and compares the whole result, so
 * counts that should stay as they are get checked as well. The second function is also given a
 * tail of widely spaced counts, whose length decides how much smoothing it does.
 */
#include "deflate_coding/count_smoothing.h"

#include <gtest/gtest.h>

namespace vorlix::test {
namespace {

using Counts = std::vector<uint32_t>;

struct Case {
  Counts before;
  Counts after;
};

// Followed by counts too far apart to be levelled, so that the alphabet is large enough.
Counts with_rough_tail(Counts counts, uint32_t tail) {
  for (uint32_t i = 1; i <= tail; ++i) counts.push_back(1000 * i);
  return counts;
}

TEST(CountSmoothing, LevelsStretchesNearTheirOpeningMean) {
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{7, 8, 9, 8, 7, 0, 0, 0, 3}, {8, 8, 8, 8, 8, 1, 1, 1, 1}},
      {{10, 12, 11, 13, 10, 40, 41, 0, 0, 0, 5}, {11, 11, 11, 11, 11, 40, 41, 0, 0, 0, 5}},
      {{0, 0, 0, 0, 0, 1, 1, 1, 1, 50}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 50}},
      {{5, 5, 5, 5, 5, 5, 5, 2, 3, 100}, {5, 5, 5, 5, 5, 5, 5, 2, 3, 100}},
      {{1, 0, 1, 2, 1, 0, 1, 3, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {{10, 13, 10, 13, 14}, {12, 12, 12, 12, 14}},
  };
  for (Case c : cases) {
    smooth_counts_for_rle(c.before);
    EXPECT_EQ(c.before, c.after);
  }
}

// The same seven counts have 14 nonzero neighbours in all with a tail of 10, and 16 with a tail of
// 12; only then is the lone zero between 2 and 3 filled with 1.
TEST(CountSmoothing, AlternativeRuleDoesMoreTheLargerTheAlphabet) {
  const struct {
    uint32_t tail;
    Case counts;
  } cases[] = {
      {10, {{2, 0, 3, 4, 0, 0, 5}, {2, 0, 3, 4, 0, 0, 5}}},
      {12, {{2, 0, 3, 4, 0, 0, 5}, {2, 1, 3, 4, 0, 0, 5}}},
      {12, {{4, 0, 4, 4, 0, 0, 5}, {4, 0, 4, 4, 0, 0, 5}}},
      {28, {{20, 22, 24, 22, 26, 40}, {23, 23, 23, 23, 23, 40}}},
      {28, {{9, 9, 9, 9, 9, 9, 9, 8, 10, 11}, {9, 9, 9, 9, 9, 9, 9, 8, 10, 11}}},
  };
  for (const auto& c : cases) {
    Counts counts = with_rough_tail(c.counts.before, c.tail);
    smooth_counts_for_rle_brotli(counts);
    // Adding the same tail to the expected counts checks that it came through untouched.
    EXPECT_EQ(counts, with_rough_tail(c.counts.after, c.tail));
  }
}

}  // namespace
}  // namespace vorlix::test
