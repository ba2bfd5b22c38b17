/*
 * Tries better block boundaries for a part that has been optimised once, using its own tokens as
 * the new basis. Without passes it only moves the cuts; otherwise each pass optimises the newly
 * cut blocks and replaces the state if that pays.
 */
#include "block_driver/resplit.h"

#include <cstdio>

#include "block_driver/block_cost.h"
#include "block_driver/block_splitter.h"
#include "block_driver/parallel_blocks.h"
#include "deflate_coding/message_numbers.h"

namespace vorlix {
namespace {

void move_boundaries(const Part& part, PartState* state) {
  const Lz77Tokens& store = state->part_store;
  Cuts cuts = split_lz77_store(part.options, part.memo, store);
  // A tie keeps the old cuts, along with the modes that were found for their blocks.
  if (estimate_total_cost({part.options, part.memo, store}, cuts) >= state->total_cost) return;
  // The byte offsets must be derived before the cuts are moved away.
  state->split_offsets = byte_offsets_of(store, cuts);
  state->token_starts = std::move(cuts);
  state->block_modes.clear();  // They were those of other blocks.
}

void report_pass(const Part& part, int pass) {
  if (part.verbose > 2) std::fprintf(stderr, " Recompressing, pass #%d.\n", pass);
}

void report_outcome(const Part& part, uint64_t new_cost, uint64_t old_cost) {
  if (part.verbose <= 2) return;
  std::fprintf(stderr,
               new_cost < old_cost ? "!! RECOMPRESS: Smaller (%u bit < %u bit) !\n"
                                   : "!! RECOMPRESS: Bigger, using last (%u bit > %u bit) !\n",
               low32(new_cost), low32(old_cost));
}

bool recompress(const Part& part, int pass, PartState* state) {
  const Lz77Tokens& store = state->part_store;
  Cuts offsets = byte_offsets_of(store, split_lz77_store(part.options, part.memo, store));
  report_pass(part, pass);
  PartState attempt = optimize_blocks_parallel(part, std::move(offsets));
  report_outcome(part, attempt.total_cost, state->total_cost);
  // The state is untouched here. The loop ends because another pass would split the same tokens
  // again.
  if (attempt.total_cost >= state->total_cost) return false;
  *state = std::move(attempt);
  return true;
}

}  // namespace

void resplit_part(const Part& part, PartState* state) {
  const int passes = part.options.recompress_passes;
  if (passes <= 0) move_boundaries(part, state);
  for (int done = 0; done < passes; ++done) {
    if (!recompress(part, done + 1, state)) break;
  }
}

}  // namespace vorlix
