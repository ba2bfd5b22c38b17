// A parse in its lightest form. Most parses are priced and thrown away; only the keepers are
// replayed into a token store.
#pragma once

#include "deflate_coding/tokens.h"

namespace vorlix {

// The match finders never reach a whole window back.
inline constexpr unsigned MAX_DIST = WINDOW_SIZE - 1;

// A match, or with `dist` 0 a literal.
struct Step {
  uint16_t length;
  uint16_t dist;
  bool operator==(const Step&) const = default;
};
inline constexpr Step LITERAL = {.length = 1, .dist = 0};

constexpr Step match_step(size_t length, size_t dist) {
  return {static_cast<uint16_t>(length), static_cast<uint16_t>(dist)};
}

struct Parse {
  const uint8_t* data = nullptr;
  size_t start = 0;  // Where in `data` the first step begins.
  Vector<Step> steps;
  SymbolCounts counts{};
};

// `byte` is the first that the step covers. Literals and matches alternate unpredictably, so both
// go the same way: a literal has length symbol 0, and counts its distance with weight 0.
inline void count_step(Step step, uint8_t byte, SymbolCounts* counts) {
  const unsigned is_literal = step.dist == 0 ? 1 : 0;
  ++counts->litlen[LENGTH_SYMBOL[step.length] + is_literal * byte];
  counts->dist[dist_symbol(step.dist + is_literal)] += 1 - is_literal;
}

Lz77Tokens replay_into_tokens(const Parse& parse);

}  // namespace vorlix
