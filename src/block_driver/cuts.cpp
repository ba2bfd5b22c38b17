/*
 * Converts between cut lists, token ranges and byte offsets.
 */
#include "block_driver/cuts.h"

#include <cstdio>

#include "deflate_coding/message_numbers.h"

namespace vorlix {

TokenRange block_tokens(const Lz77Tokens& store, const Cuts& cuts, size_t index) {
  // Cuts {40, 90} in 100 tokens give [0, 40), [40, 90) and [90, 100). The index may equal
  // cuts.size() but not exceed it.
  return {index == 0 ? 0 : cuts[index - 1], index == cuts.size() ? store.count : cuts[index]};
}

Cuts byte_offsets_of(const Lz77Tokens& store, Cuts token_cuts) {
  // Works on the by-value copy, so a caller's token indices survive.
  for (size_t& cut : token_cuts) cut = store.positions[cut];
  return token_cuts;
}

void print_offsets(const Cuts& offsets, size_t origin) {
  for (const size_t offset : offsets) std::fprintf(stderr, "%u ", low32(offset - origin));
  std::fputs("(hex:", stderr);
  for (size_t i = 0; i < offsets.size(); ++i) {
    std::fprintf(stderr, "%c%x", i == 0 ? ' ' : ',', low32(offsets[i] - origin));
  }
  std::fputs(")", stderr);
}

}  // namespace vorlix
