// The cheapest parse of a block under a cost model: a shortest path, from the cell before the
// block's first byte to the cell after its last, whose steps are literals and matches. Only inside
// long runs does the search settle for less; see BlockContext::run_shortcuts.
#pragma once

#include "lz77_parsing/block_context.h"
#include "lz77_parsing/cost_model.h"

namespace vorlix {

// Serves any number of passes over one block.
struct PassScratch {
  Owned<Step[]> last_steps;    // For each cell, how the cheapest path to it ends.
  Owned<double[]> path_costs;  // Of the few cells around the position in hand.
};

PassScratch pass_scratch_for(ByteRange block);

// Fills `last_steps`. Of two steps into a cell that cost the same, the longer stays.
void cheapest_steps_search(const BlockContext& ctx, const CostModel& model, PassScratch* scratch);

// Replaces `parse`, reusing its memory.
void lz77_optimal_pass(const BlockContext& ctx, const CostModel& model, PassScratch* scratch,
                       Parse* parse);

// The parse for a block with the fixed codes.
Parse lz77_optimal_fixed_tree(const MatchMemo& part_memo, ByteRange block);

// For every cell of `range`, the fewest bits in which the fixed codes can reach it. No parse of a
// block inside the range takes fewer bits than the difference between its two ends: if one did,
// it would be a cheaper way to the later end.
Vector<int64_t> fixed_tree_prefix_costs(const MatchMemo& part_memo, ByteRange range);

}  // namespace vorlix
