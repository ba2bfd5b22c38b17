/*
 * Checks how code lengths are turned into a block's tree header. Lengths are first gathered into
 * runs, then a trial says which repeat symbols may code them, and the cheapest trial is written.
 * The tests look at single runs, at the sizes of all trials for one example, and at random lengths
 * whose quoted price must equal the bits written.
 */
#include "deflate_coding/tree_header.h"

#include <gtest/gtest.h>

#include <random>

#include "deflate_coding/header_pricing.h"
#include "support/engine.h"

namespace vorlix::test {
namespace {

TEST(TreeHeader, CodesRunsAsEachTrialAllows) {
  using Symbols = std::vector<std::pair<unsigned, unsigned>>;
  constexpr HeaderTrial ONLY_16 = {true, false, false, false, false};
  constexpr HeaderTrial ONLY_17 = {false, true, false, false, false};
  constexpr HeaderTrial ONLY_18 = {false, false, true, false, false};
  // The last two flags divide a remainder more evenly: 7 repeats become 4 + 3 and 8 become 4 + 4,
  // where 6 would leave too few for another repeat.
  constexpr HeaderTrial SPLITS = {true, false, false, true, true};
  const struct {
    unsigned value;
    unsigned run;
    HeaderTrial trial;
    // The extra value is the repeat count less the symbol's minimum, which is 3 for 16 and 17 and
    // 11 for 18. So 139 zeros are 138, coded as 127, and one plain 0. Symbol 16 repeats the length
    // before it, so the first 5 is written out.
    Symbols symbols;
  } cases[] = {
      {0, 139, ONLY_18, {{18, 127}, {0, 0}}},
      {0, 149, ONLY_18, {{18, 127}, {18, 0}}},
      {0, 12, ONLY_17, {{17, 7}, {0, 0}, {0, 0}}},
      {5, 3, ONLY_16, {{5, 0}, {5, 0}, {5, 0}}},
      {5, 9, ONLY_16, {{5, 0}, {16, 3}, {5, 0}, {5, 0}}},
      {5, 8, SPLITS, {{5, 0}, {16, 1}, {16, 0}}},
      {5, 15, SPLITS, {{5, 0}, {16, 3}, {16, 1}, {16, 1}}},
  };
  for (const auto& c : cases) {
    Symbols symbols;
    code_run(c.value, c.run, c.trial,
             [&](unsigned symbol, unsigned extra) { symbols.emplace_back(symbol, extra); });
    EXPECT_EQ(symbols, c.symbols);
  }
}

TEST(TreeHeader, MeasuresAWorkedExampleAndPrefersTheEarlierTrial) {
  CodeLengths lengths{};
  for (const unsigned symbol : {97, 98, 99, 100, 101, 256}) lengths.litlen[symbol] = 3;
  lengths.litlen[257] = 2;
  lengths.dist[0] = lengths.dist[1] = 1;
  const HeaderRuns runs = find_header_runs(lengths);

  std::vector<unsigned> sizes;
  for (const HeaderTrial trial : header_trials(false))
    sizes.push_back(tree_header_size(runs, trial));
  EXPECT_EQ(sizes, (std::vector<unsigned>{340, 218, 193, 192, 110, 111, 110, 111}));
  // Two trials tie at 110, and use17 being off shows that the earlier was chosen.
  EXPECT_FALSE(cheapest_header_trial(runs, false).use17);
}

// The lengths are skewed so that some code-length codes outgrow their seven bits.
TEST(TreeHeader, SideBySidePriceIsWhatTheCheapestTrialWrites) {
  std::mt19937 random(1);
  for (unsigned round = 0; round < 1500; ++round) {
    CodeLengths lengths{};
    uint8_t length = 0;
    const auto next_length = [&] {
      // A new length is drawn once in 1 + round % 12 symbols on average, which sets how long the
      // runs are. The added bit caps the trailing zeros at round % 16, so no length exceeds 15.
      if (random() % (1 + round % 12) == 0) length = std::countr_zero(random() | 1U << round % 16);
      return length;
    };
    std::generate_n(lengths.litlen.begin(), USED_LITLEN_SYMBOLS, next_length);
    // The current length carries over from the first alphabet, so a run may span the border
    // between the two.
    std::generate_n(lengths.dist.begin(), USED_DIST_SYMBOLS, next_length);

    const HeaderRuns runs = find_header_runs(lengths);
    for (const bool ohh : {false, true}) {
      OutputBuffer sink;
      // The flag that alternates with the round must not change the size.
      tree_header_write(runs, cheapest_header_trial(runs, ohh), round % 2 == 0, sink.output());
      ASSERT_EQ(tree_header_min_size(lengths, ohh), bits_in(sink)) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace vorlix::test
