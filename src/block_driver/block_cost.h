// What a range of tokens would cost as one block, in bits: the yardstick of the whole driver.
#pragma once

#include "block_driver/cuts.h"
#include "deflate_coding/dynamic_code.h"
#include "lz77_parsing/match_memo.h"
#include "vorlix.h"

namespace vorlix {

// Looks at one range of a store after another. The more alike they are, the less work each takes.
struct BlockPricer {
  BlockPricer(const Lz77Tokens& tokens, uint32_t mode_flags) : store(tokens), coder(mode_flags) {}

  const Lz77Tokens& store;
  TokenRange range{};
  SymbolCounts counts{};  // Of `range`.
  DynamicCoder coder;
};

// With the block header. Stored blocks count five bytes for each piece.
uint64_t block_cost_by_type(BlockPricer* pricer, TokenRange range, BlockType type);

// The cost of a fixed-code block with a parse made for it.
uint64_t reparsed_fixed_cost(const MatchMemo& memo, ByteRange bytes);

// A store to price ranges of. Only read, so threads may share one.
struct CostBasis {
  const CompressionOptions& options;
  const MatchMemo& memo;
  const Lz77Tokens& store;

  // If not 0, a dynamic block is priced by optimising its bytes, with this as the limit of
  // unsuccessful iterations.
  uint32_t slowdyn = 0;

  // Optional: fixed_tree_prefix_costs at each token boundary, which rules out most re-parses.
  Vector<int64_t> fixed_prefix_costs{};
};

// For pricing many ranges, and with the options' `slowdyn_mui`.
CostBasis splitter_cost_basis(const CompressionOptions& options, const MatchMemo& memo,
                              const Lz77Tokens& store);

// The cheapest of the three types. In a small store, and with MODE_SLOW_FIX, the fixed-code block
// gets a parse of its own. `pricer` is for the same store and mode.
uint64_t estimate_block_cost(const CostBasis& basis, TokenRange range, BlockPricer* pricer);

// The sum of the estimates of all the blocks that the token indices make.
uint64_t estimate_total_cost(const CostBasis& basis, const Cuts& cuts);

}  // namespace vorlix
