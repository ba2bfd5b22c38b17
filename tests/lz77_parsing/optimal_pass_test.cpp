#include "lz77_parsing/optimal_pass.h"

#include <gtest/gtest.h>

#include <random>

#include "lz77_parsing/relaxation.h"
#include "support/matches.h"

namespace vorlix::test {
namespace {

// Few different counts, so that ties, and near ties by a rounding error, are common.
CostModel random_model(uint32_t seed) {
  std::mt19937 random(seed);
  SymbolCounts counts{};
  for (uint32_t& count : counts.litlen) count = 1U << random() % 8;
  for (uint32_t& count : counts.dist) count = 1U << random() % 8;
  return stats_cost(iteration_stats_from_tokens(counts).costs);
}

// Whether a pass skips the sources from `pos` on, spelled out from the bytes.
bool takes_shortcut(const Bytes& input, ByteRange block, size_t pos) {
  return pos > block.start + 259 && pos + 517 < block.end &&
         std::all_of(&input[pos - 258], &input[pos + 518],
                     [&](uint8_t b) { return b == input[pos]; });
}

// The shortest path with no cleverness at all.
Vector<Step> plain_shortest_path(const Bytes& input, ByteRange block, const CostModel& model) {
  std::vector<double> costs(block.end + 1, UNREACHED_COST);
  std::vector<Step> last(block.end + 1);
  costs[block.start] = 0;
  const auto try_step = [&](size_t pos, Step step, double cost, bool regardless) {
    if (!regardless && costs[pos] + cost >= costs[pos + step.length]) return;
    costs[pos + step.length] = costs[pos] + cost;
    last[pos + step.length] = step;
  };
  for (size_t pos = block.start; pos < block.end; ++pos) {
    for (size_t left = takes_shortcut(input, block, pos) ? MAX_MATCH : 0; left > 0; --left) {
      try_step(pos++, match_step(MAX_MATCH, 1), match_cost(model, MAX_MATCH, 0), true);
    }
    try_step(pos, LITERAL, model.literal[input[pos]], false);
    const std::vector<size_t> nearest = nearest_by_brute_force(input, pos, block.end);
    for (size_t length = MIN_MATCH; length < nearest.size(); ++length) {
      if (costs[pos + length] <= costs[pos] + model.min_match_cost) continue;
      try_step(pos, match_step(length, nearest[length]),
               match_cost(model, length, dist_symbol(nearest[length])), false);
    }
  }
  Vector<Step> path;
  for (size_t pos = block.end; pos > block.start; pos -= last[pos].length)
    path.push_back(last[pos]);
  std::ranges::reverse(path);
  return path;
}

TEST(OptimalPass, FindsTheSamePathAsAPlainSearch) {
  const Bytes inputs[] = {prose(4000), noise(4000, 2), runs(7000, 1500), echoes(4000), Bytes(3000)};
  for (const Bytes& input : inputs) {
    const ByteRange block = {700, input.size() - 9};
    for (const CostModel& model : {fixed_tree_cost(), random_model(1), random_model(2)}) {
      const Vector<Step> expected = plain_shortest_path(input, block, model);
      for (const size_t budget : {MEMO_BUDGET, size_t{15000}}) {
        const MatchMemo memo = memo_of(input, budget);
        PassScratch scratch = pass_scratch_for(block);
        Parse parse;
        lz77_optimal_pass(block_context_init(memo, block, true), model, &scratch, &parse);
        ASSERT_EQ(parse.steps, expected);
        const Lz77Tokens tokens = replay_into_tokens(parse);
        EXPECT_EQ(parse.counts, tokens_histogram_range(tokens, all_tokens(tokens)));
      }
    }
  }
}

struct AllCells {
  std::vector<double> costs;
  std::vector<Step> steps;
};

// In stretches of many sizes, as the vector loops keep some cells to themselves within one.
AllCells relax_all(Relaxation relax, const MatchMemo& memo, const CostModel& model) {
  const size_t end = memo.part.end;
  AllCells cells = {std::vector(end + CELLS_AHEAD + 1, UNREACHED_COST),
                    std::vector<Step>(end + CELLS_AHEAD + 1)};
  cells.costs[0] = 0;
  MatchReader reader = {.memo = &memo};
  for (size_t pos = 0, size = 1; pos < end; pos = reader.pos, ++size) {
    reader_seek(&reader, pos);
    reader.pos = std::min(pos + size, reader.page_end);
    reader.cursor = relax(model, memo.data, {pos, reader.pos}, reader.cursor,
                          {&cells.costs[pos], &cells.steps[pos]});
  }
  return cells;
}

TEST(Relaxation, EveryLoopThatThisProcessorRunsLeavesTheSameCells) {
  const Bytes input = echoes(20000) + mixture() + noise(3000, 2);
  const MatchMemo memo = memo_of(input);
  for (uint32_t seed = 0; seed < 8; ++seed) {
    const CostModel model = seed == 0 ? fixed_tree_cost() : random_model(seed);
    const std::span<const Relaxation> loops = relaxations_for(model);
    const AllCells expected = relax_all(loops[0], memo, model);
    for (const Relaxation relax : loops.subspan(1)) {
      const AllCells cells = relax_all(relax, memo, model);
      ASSERT_TRUE(cells.costs == expected.costs && cells.steps == expected.steps) << seed;
    }
  }
}

TEST(Relaxation, KeepsToThePlainLoopWhenRoundingHidesTheCheapestMatch) {
  SymbolCosts costs{};
  costs.litlen.fill(9);
  costs.dist.fill(64);
  costs.dist[1] = 0;
  EXPECT_TRUE(stats_cost(costs).min_match_cost_is_exact);
  costs.litlen[LENGTH_SYMBOL[4]] = 9 - 0x1p-49;  // Lost beside the 64 bits of distance 1.
  EXPECT_FALSE(stats_cost(costs).min_match_cost_is_exact);
  EXPECT_EQ(relaxations_for(stats_cost(costs)).size(), 1);
}

}  // namespace
}  // namespace vorlix::test
