#include "lz77_parsing/iterated_parse.h"

#include <gtest/gtest.h>

#include "lz77_parsing/early_stop.h"
#include "support/engine.h"
#include "support/matches.h"

namespace vorlix::test {
namespace {

// No iteration after the first can improve on these three literals.
TEST(IteratedParse, StopsAtItsBudgetOrItsLimit) {
  const struct {
    uint32_t iterations;
    std::optional<uint32_t> resume_at;
    uint32_t shared_limit;
    std::optional<uint32_t> own_limit;
    bool interrupted;
    uint32_t iterations_done;
  } cases[] = {
      {15, {}, 0, {}, false, 15},
      {15, 9, 0, {}, false, 15},
      {15, 20, 0, {}, false, 21},
      {0, {}, 3, {}, false, 4},
      {0, {}, 3, 7, false, 8},
      {0, {}, 3, 7, true, 2},
      {UINT32_MAX, {}, 30, {}, false, 31},
  };
  const Bytes input = bytes_of("abc");
  const MatchMemo memo = memo_of(input);
  for (const auto& c : cases) {
    CompressionOptions options = quiet_options();
    options.iterations = c.iterations;
    g_max_unsuccessful = c.shared_limit;
    g_interrupted = c.interrupted;
    const RestorePoint point = {iteration_stats_from_tokens({}), c.resume_at.value_or(0)};
    BlockContext ctx = block_context_init(memo, memo.part, true);
    const IterationControl control = {.resume_from = c.resume_at ? &point : nullptr,
                                      .own_max_unsuccessful = c.own_limit};
    EXPECT_EQ(lz77_optimal(options, &ctx, control).restore_point.iterations_done,
              c.iterations_done);
  }
  g_max_unsuccessful = 0;
  g_interrupted = false;
}

TEST(IteratedParse, PassesKnownFromOtherModesChangeNothing) {
  const Bytes input = prose(1500) + echoes(500);
  const MatchMemo memo = memo_of(input);
  BlockContext shared = block_context_init(memo, memo.part, true);
  for (uint32_t mode = 0; mode <= MODE_BITS; ++mode) {
    CompressionOptions options = quiet_options(mode);
    options.iterations = 100;
    BlockContext fresh = block_context_init(memo, memo.part, true);
    const OptimalParse expected = lz77_optimal(options, &fresh, {});
    const OptimalParse result = lz77_optimal(options, &shared, {});
    EXPECT_EQ(result.bits, expected.bits);
    EXPECT_EQ(result.parse.steps, expected.parse.steps);
  }
}

}  // namespace
}  // namespace vorlix::test
