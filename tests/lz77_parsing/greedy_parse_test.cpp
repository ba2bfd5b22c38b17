#include "lz77_parsing/greedy_parse.h"

#include <gtest/gtest.h>

#include "support/engine.h"
#include "support/matches.h"

namespace vorlix::test {
namespace {

TEST(GreedyParse, ScoresMatchesAndDefersThemOnlyForClearlyBetterOnes) {
  const struct {
    std::string_view history;
    std::string_view block;
    uint32_t mode;
    int length_score_distance;
    Vector<Step> steps;
  } cases[] = {
      {"abc-", "abc", 0, 4, {{3, 4}}},
      {"abc-", "abc", 0, 3, {LITERAL, LITERAL, LITERAL}},
      {"abcd-", "abcd", 0, 3, {{4, 5}}},
      {"abc-bcde-", "abcde", MODE_LAZY, 1024, {{3, 9}, LITERAL, LITERAL}},
      {"abc-bcdef-", "abcdef", MODE_LAZY, 1024, {LITERAL, {5, 7}}},
      {"abc-bcdef-", "abcdef", 0, 1024, {{3, 10}, {3, 7}}},
  };
  for (const auto& c : cases) {
    const Bytes input = bytes_of(c.history) + bytes_of(c.block);
    CompressionOptions options = quiet_options(c.mode);
    options.length_score_distance = c.length_score_distance;
    EXPECT_EQ(lz77_greedy(options, memo_of(input), {c.history.size(), input.size()}).steps, c.steps)
        << c.history << c.block;
  }
}

TEST(GreedyParse, IsTheSameHoweverMuchTheMemoHolds) {
  const Bytes input = prose(50000) + mixture();
  const ByteRange range = {100, input.size() - 5};
  for (const uint32_t mode : {0U, MODE_LAZY}) {
    const Parse expected = lz77_greedy(quiet_options(mode), memo_of(input), range);
    for (const size_t budget : {0, 250000}) {
      EXPECT_EQ(lz77_greedy(quiet_options(mode), memo_of(input, budget), range).steps,
                expected.steps);
    }
  }
}

}  // namespace
}  // namespace vorlix::test
