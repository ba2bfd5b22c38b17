/*
 * Turns a store into cuts by building one cost basis and running the split search on it, either
 * once with the configured probe count or over many probe counts. Raw input first gets a greedy
 * parse, whose tokens are then split in the same way.
 */
#include "block_driver/block_splitter.h"

#include <cstdio>

#include "block_driver/probe_count_search.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"
#include "lz77_parsing/greedy_parse.h"

namespace vorlix {
namespace {

BestSplit split_once(const CostBasis& basis) {
  // Runs the worker's main function directly on the calling thread, so the result is complete when
  // it returns.
  SplitWorker run;
  run.basis = &basis;
  run.verbose = basis.options.verbose;
  run.probe_count = static_cast<uint32_t>(basis.options.split_probe_count);
  split_worker_main(&run);
  BestSplit best;
  evaluate_run(run, &best);
  return best;
}

void report_split(const CompressionOptions& options, const Lz77Tokens& store, const Cuts& cuts) {
  if (options.verbose > 3) {
    std::fputs(cuts.empty() ? "Block split points: NONE" : "Block split points: ", stderr);
    if (!cuts.empty()) print_offsets(byte_offsets_of(store, cuts), store.positions[0]);
    std::fputs("                 \n", stderr);
  }
  if (options.verbose > 2) {
    std::fprintf(stderr, "Total blocks: %u                 \n\n", low32(cuts.size() + 1));
  }
}

}  // namespace

Cuts split_lz77_store(const CompressionOptions& options, const MatchMemo& memo,
                      const Lz77Tokens& store) {
  // Too few tokens give no cuts, which means one block.
  if (store.count < MIN_SPLIT_TOKENS) return {};
  const CostBasis basis = splitter_cost_basis(options, memo, store);
  BestSplit best =
      has_mode(options, MODE_TEST_REC) ? search_probe_counts(basis) : split_once(basis);
  report_split(options, store, best.points);
  // The explicit move is needed because a member of a local is not moved implicitly on return.
  return std::move(best.points);
}

Cuts split_input_range(const CompressionOptions& options, const MatchMemo& memo, ByteRange range) {
  const Lz77Tokens store = replay_into_tokens(lz77_greedy(options, memo, range));
  // Token indices mean something only for this temporary store, so the cuts leave as byte offsets.
  return byte_offsets_of(store, split_lz77_store(options, memo, store));
}

}  // namespace vorlix
