// A part (master block) on its way from bytes to blocks.
#pragma once

#include "block_driver/cuts.h"
#include "lz77_parsing/match_memo.h"
#include "vorlix.h"

namespace vorlix {

// What stays the same through all the stages.
struct Part {
  const CompressionOptions& options;
  const MatchMemo& memo;  // With the input, and the part's range in it.
  int verbose;            // For the lines about the part as a whole.
};

struct PartState {
  Cuts split_offsets;            // Into the input.
  Lz77Tokens part_store;         // The optimised tokens of all the blocks.
  Cuts token_starts;             // The same cuts, as indices into `part_store`.
  Vector<uint32_t> block_modes;  // Each block's best; empty if all take the options' own.
  uint64_t total_cost = 0;

  size_t block_count() const { return split_offsets.size() + 1; }
};

}  // namespace vorlix
