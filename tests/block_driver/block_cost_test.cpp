/*
 * Requires block cost estimates to come out identical by two routes, one with a prepared basis and
 * a reused pricer, and checks where input made of unlike stretches is cut.
 */
#include "block_driver/block_cost.h"

#include <gtest/gtest.h>

#include "block_driver/block_splitter.h"
#include "lz77_parsing/greedy_parse.h"
#include "support/engine.h"
#include "support/matches.h"

namespace vorlix::test {
namespace {

TEST(BlockCost, LowerBoundAndReusedPricerChangeNoEstimate) {
  const Bytes inputs[] = {prose(900), echoes(6000), runs(20000, 2000), noise(300)};
  const CompressionOptions options = quiet_options(MODE_SLOW_FIX);
  for (const Bytes& input : inputs) {
    const MatchMemo memo = memo_of(input);
    const Lz77Tokens store = replay_into_tokens(lz77_greedy(options, memo, {20, input.size()}));
    const CostBasis bounded = splitter_cost_basis(options, memo, store);
    BlockPricer reused(store, options.mode_flags);
    for (size_t lstart = 0; lstart < store.count; lstart += 1 + store.count / 5) {
      // Starts with the empty range. The end moves by one token up to a length of 16, then by 2,
      // and later by about a sixteenth of the length.
      for (size_t lend = lstart; lend <= store.count; lend += 1 + (lend - lstart) / 16) {
        BlockPricer fresh(store, options.mode_flags);
        ASSERT_EQ(estimate_block_cost(bounded, {lstart, lend}, &reused),
                  estimate_block_cost({options, memo, store}, {lstart, lend}, &fresh));
      }
    }
  }
}

TEST(BlockSplitter, CutsWhereTheDataChangesAndKeepsToItsLimit) {
  const Bytes input = prose(1000) + noise(3000, 16) + noise(3000) + prose(3000);
  const MatchMemo memo = memo_of(input);
  CompressionOptions options = quiet_options();
  const Cuts cuts = split_input_range(options, memo, {1000, input.size()});
  for (const size_t change : {4000, 7000}) {
    // Unsigned arithmetic makes one comparison test both sides: for 4000, cuts from 3970 to 4030
    // pass, while 3969 wraps round to a huge value.
    EXPECT_TRUE(std::ranges::any_of(cuts, [=](size_t cut) { return cut + 30 - change <= 60; }));
  }
  // The change at 4000 lies inside, but nine bytes must yield no cut.
  EXPECT_TRUE(split_input_range(options, memo, {3996, 4005}).empty());
  options.max_blocks = 2;
  EXPECT_EQ(split_input_range(options, memo, memo.part).size(), 1);
}

}  // namespace
}  // namespace vorlix::test
