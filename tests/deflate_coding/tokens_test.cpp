/*
 * Fills a store with random literals and matches, then checks the range histogram, the moved
 * histogram and the byte span against a simple walk over the tokens.
 */
#include "deflate_coding/tokens.h"

#include <gtest/gtest.h>

#include <random>

namespace vorlix::test {
namespace {

TEST(Tokens, CountAnyRangeAsAWalkWould) {
  std::mt19937 random(1);
  Lz77Tokens store = tokens_init(nullptr);
  for (size_t pos = 0; store.count < 20000;) {
    const uint16_t length = MIN_MATCH + random() % 256;
    // Distance 0 marks a literal, and then the length slot holds the byte itself.
    const uint16_t dist = random() % 2 == 0 ? 0 : 1 + random() % WINDOW_SIZE;
    tokens_push(dist == 0 ? random() % 256 : length, dist, pos, &store);
    pos += dist == 0 ? 1 : length;
  }

  TokenRange range{};
  SymbolCounts moved{};
  for (int round = 0; round < 400; ++round) {
    // Three rounds in four shift the ends by less than 300 tokens; the fourth may jump anywhere.
    const size_t reach = round % 4 == 0 ? store.count : 300;
    // The modulus is one above the count, because a range may end just past the last token.
    const auto near = [&](size_t index) { return (index + random() % reach) % (store.count + 1); };
    const auto [lstart, lend] = std::minmax({near(range.lstart), near(range.lend)});
    // The counts carry over between rounds, so an error in one move would show in later ones too.
    tokens_histogram_move(store, range, {lstart, lend}, &moved);
    range = {lstart, lend};

    SymbolCounts walked{};
    size_t bytes = 0;
    for (size_t i = lstart; i < lend; ++i) {
      const bool literal = store.dists[i] == 0;
      ++walked.litlen[literal ? store.litlens[i] : LENGTH_SYMBOL[store.litlens[i]]];
      if (!literal) ++walked.dist[dist_symbol(store.dists[i])];
      bytes += literal ? 1 : store.litlens[i];
    }
    ASSERT_EQ(tokens_histogram_range(store, range), walked);
    ASSERT_EQ(moved, walked);
    ASSERT_EQ(tokens_byte_span(store, range).size(), bytes);
  }
}

}  // namespace
}  // namespace vorlix::test
