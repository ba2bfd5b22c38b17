// What all the parses of one block have in common, whatever their mode.
#pragma once

#include "lz77_parsing/iteration_stats.h"
#include "lz77_parsing/match_memo.h"

namespace vorlix {

// The outcome of an optimal pass, which depends on the block and the symbol costs alone.
struct KnownPass {
  SymbolCosts costs;
  SymbolCounts counts;
};

struct BlockContext {
  const uint8_t* data;
  ByteRange block;
  MatchMemo memo;

  // Ascending positions deep inside long runs of one byte. From each, an optimal pass takes the
  // next MAX_MATCH positions to have no step worth trying but the longest match. That can miss the
  // cheapest path, and so is part of what fixes the output.
  Vector<size_t> run_shortcuts;

  // Iterations soon repeat themselves, and modes repeat each other.
  Vector<KnownPass> known_passes;
};

// `block` lies in the part of `part_memo`, which must outlive the context. `add_memo` pays off for
// a block that is parsed more than once.
BlockContext block_context_init(const MatchMemo& part_memo, ByteRange block, bool add_memo);

}  // namespace vorlix
