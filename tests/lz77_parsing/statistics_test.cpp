#include <gtest/gtest.h>

#include <cmath>

#include "lz77_parsing/iteration_stats.h"
#include "lz77_parsing/random_state.h"
#include "support/engine.h"

namespace vorlix::test {
namespace {

TEST(IterationStats, CostsAreEntropiesToTheLastBit) {
  SymbolCounts counts{};
  counts.litlen['a'] = 3;
  counts.litlen['b'] = 4;
  const SymbolCosts costs = iteration_stats_from_tokens(counts).costs;
  EXPECT_NEAR(costs.litlen['b'], 1, 1e-14);
  EXPECT_NEAR(costs.litlen['z'], 3, 1e-14);
  EXPECT_EQ(costs.dist[0], 4.999999999999998);

  for (counts.dist[5] = 1; counts.dist[5] < 200; ++counts.dist[5]) {
    EXPECT_GE(iteration_stats_from_tokens(counts).costs.dist[5], 0);
  }
}

TEST(IterationStats, BlendSaturates) {
  IterationStats last{};
  last.counts.litlen = {UINT64_MAX, 100};
  const SymbolCounts fresh = {.litlen = {7, 1000}, .dist = {}};
  const IterationStats blended = blend_stats(fresh, last, 25);
  EXPECT_EQ(blended.counts.litlen[0], UINT64_MAX);
  EXPECT_EQ(blended.counts.litlen[1], 250 + 125);
  EXPECT_TRUE(std::ranges::all_of(blended.costs.litlen, [](double c) { return std::isfinite(c); }));
}

TEST(RandomState, BothGeneratorsGiveTheirKnownNumbers) {
  const struct {
    uint32_t mode;
    std::array<uint32_t, 3> numbers;
  } cases[] = {{0, {550651472, 2842876160, 2457330511}},
               {MODE_CMWC, {4294548512, 367690655, 735444832}}};
  g_cmwc_index = CMWC_TABLE_SIZE - 1;
  for (const auto& c : cases) {
    RandomState state = random_state_init(quiet_options(c.mode));
    for (const uint32_t number : c.numbers) EXPECT_EQ(random_next(&state), number);
  }
}

}  // namespace
}  // namespace vorlix::test
