#include <gtest/gtest.h>

#include "lz77_parsing/match_hash.h"
#include "support/matches.h"

namespace vorlix::test {
namespace {

void expect_nearest_matches(const Bytes& input, size_t pos, MatchReader* reader, MatchHash* hash) {
  const std::vector<size_t> nearest = nearest_by_brute_force(input, pos, hash->end);
  reader_seek(reader, pos);
  for (const size_t limit : {2, 3, 4, 5, 7, 10, 11, 12, 40, 255, 256, 257, 258}) {
    const size_t length = std::min(limit, nearest.size() - 1);
    const Step expected = length < MIN_MATCH ? LITERAL : match_step(length, nearest[length]);
    ASSERT_EQ(longest_match(reader->cursor, std::min(limit, hash->end - pos)), expected) << pos;
    ASSERT_EQ(longest_match_search(hash, pos, limit), expected) << pos;
  }
}

// The blocks begin well into the input and end before it does. Some of the memo is missing.
TEST(MatchFinders, BothFindTheNearestMatchOfEveryLength) {
  const Bytes inputs[] = {
      prose(80000),
      noise(80000, 2),
      runs(80000, 6),
      runs(80000, 700),
      echoes(80000),
      Bytes(80000),
      noise(MAX_DIST) + noise(MAX_DIST) + noise(14466),
      noise(WINDOW_SIZE) + noise(WINDOW_SIZE) + noise(14464),
  };
  for (const Bytes& input : inputs) {
    const MatchMemo memo = memo_of(input, 50 * memo_of(input).pages[40].size_bytes());
    for (const ByteRange block : {ByteRange{0, 1500}, ByteRange{35000, 79990}, {79700, 80000}}) {
      MatchReader reader = {.memo = &memo};
      const Owned<MatchHash> hash = match_hash_alloc(input.data(), block.end);
      for (size_t pos = block.start; pos < block.end; pos += (pos + 300 < block.end ? 53 : 1)) {
        ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(input, pos, &reader, hash.get()));
      }
    }
  }
}

TEST(MatchMemo, KeepsEachBlockWithinTheBudget) {
  constexpr size_t BUDGET = 100000;
  const Bytes input = prose(100000);
  const MatchMemo part = memo_of(input, BUDGET);
  ASSERT_FALSE(memo_holds(part, 50000));

  const MatchMemo fitting = block_memo_init(part, {50000, 60000}, true);
  EXPECT_TRUE(memo_holds(fitting, 50000) && memo_holds(fitting, 59999));

  const MatchMemo straddling = block_memo_init(part, {10000, 100000}, true);
  size_t bytes = 0;
  for (size_t i = 0; i < straddling.pages.size(); ++i) {
    bytes += straddling.pages[i].size_bytes() + part.pages[straddling.first_page + i].size_bytes();
  }
  EXPECT_LE(bytes, BUDGET);
  EXPECT_GT(bytes, BUDGET * 9 / 10);
}

}  // namespace
}  // namespace vorlix::test
