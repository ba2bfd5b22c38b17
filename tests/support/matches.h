// A whole input as one part, with its matches found.
#pragma once

#include "lz77_parsing/match_memo.h"
#include "support/inputs.h"

namespace vorlix::test {

inline MatchMemo memo_of(const Bytes& input, size_t budget = MEMO_BUDGET) {
  MatchMemo memo = part_memo_init(input.data(), {0, input.size()}, budget);
  std::atomic<size_t> words_taken = 0;
  memo_fill(&memo, {0, memo.pages.size()}, &words_taken);
  return memo;
}

// For each length, the least distance of a match that long at `pos`, by trying them all.
inline std::vector<size_t> nearest_by_brute_force(const Bytes& input, size_t pos, size_t end) {
  std::vector<size_t> nearest(MIN_MATCH, 0);
  const size_t limit = std::min<size_t>(end - pos, MAX_MATCH);
  for (size_t dist = 1; dist <= std::min<size_t>(pos, MAX_DIST) && nearest.size() <= limit;
       ++dist) {
    size_t length = 0;
    while (length < limit && input[pos + length] == input[pos + length - dist]) ++length;
    if (length >= nearest.size()) nearest.resize(length + 1, dist);
  }
  return nearest;
}

}  // namespace vorlix::test
