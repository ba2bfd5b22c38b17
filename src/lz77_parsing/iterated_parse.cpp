/*
 * Alternates between parsing a block under given symbol costs and deriving new costs from the
 * symbols that the parse used, keeping the cheapest result. In lz77_optimal, run_pass yields
 * symbol counts, these are priced as a dynamic block, and follow or shake picks the statistics for
 * the next round. The best statistics and the iteration number live in the result's restore point,
 * from which a later call can go on. Known passes stay in the block's context across calls.
 */
#include "lz77_parsing/iterated_parse.h"

#include <cstdio>
#include <limits>

#include "deflate_coding/dynamic_code.h"
#include "deflate_coding/message_numbers.h"
#include "lz77_parsing/early_stop.h"
#include "lz77_parsing/greedy_parse.h"
#include "lz77_parsing/optimal_pass.h"
#include "lz77_parsing/random_state.h"

namespace vorlix {
namespace {

// Up to this iteration, a cost that repeats is not taken for a stall.
constexpr uint32_t LAST_UNSHAKEN_ITERATION = 5;

// About a megabyte. When they are all taken, the newest pass replaces the one before.
constexpr size_t MAX_KNOWN_PASSES = 256;

// If the block has had this pass before, the counts are known and the parse is left without steps.
SymbolCounts run_pass(BlockContext* ctx, const SymbolCosts& costs, PassScratch* scratch,
                      Parse* parse) {
  Vector<KnownPass>& known_passes = ctx->known_passes;
  // Equal costs lead to equal parses, so the costs alone serve as the key. On a hit parse->counts
  // is stale, and callers must use the returned counts.
  const auto known = std::ranges::find(known_passes, costs, &KnownPass::costs);
  if (known != known_passes.end()) {
    parse->steps.clear();
    return known->counts;
  }
  lz77_optimal_pass(*ctx, stats_cost(costs), scratch, parse);
  if (known_passes.size() == MAX_KNOWN_PASSES) known_passes.pop_back();
  known_passes.push_back({costs, parse->counts});
  return parse->counts;
}

// Chooses the statistics of each next pass.
struct Search {
  IterationStats current;
  RandomState random;
  uint64_t previous_bits = 0;
  bool randomised = false;
};

// Starts from the best statistics, not the current ones, so that shakes stay near the best parse.
// Both randomize_counts calls draw on one generator, so their order matters. The costs must follow
// the counts, since run_pass takes nothing else.
void shake(const IterationStats& best, Search* search) {
  search->current = best;
  randomize_counts(&search->random, search->current.counts.litlen);
  randomize_counts(&search->random, search->current.counts.dist);
  iteration_stats_update_costs(&search->current);
  search->randomised = true;
}

// After a shake the statistics move slowly, or they would fall straight back into the stall.
void follow(const SymbolCounts& counts, int stats_weight, Search* search) {
  // With a stats_weight of 50, a fresh count of 10 and a last one of 20 blend to 10 * 0.5 + 20 *
  // 1.0 = 25.
  search->current = search->randomised ? blend_stats(counts, search->current, stats_weight)
                                       : iteration_stats_from_tokens(counts);
}

// A limit of 0 means no limit. Otherwise a limit of 1 forgives one pass without gain and stops at
// the second in a row.
bool out_of_patience(const IterationControl& control, uint32_t unsuccessful) {
  uint32_t limit = g_max_unsuccessful;
  if (control.own_max_unsuccessful) limit = g_interrupted ? 1 : *control.own_max_unsuccessful;
  return limit != 0 && unsuccessful > limit;
}

void publish_iteration(IterationProgress* progress, uint32_t iteration, uint64_t bits,
                       bool improved) {
  using Limits = std::numeric_limits<int32_t>;
  const int32_t shown = bits <= Limits::max() ? static_cast<int32_t>(bits) : Limits::min();
  progress->current_iteration = iteration;
  progress->current_bits = shown;
  if (!improved) return;
  progress->best_iteration = iteration;
  progress->best_bits = shown;
}

void report_iteration(const CompressionOptions& options, const IterationControl& control,
                      uint32_t iteration, uint64_t bits, bool improved) {
  if (options.threads != 0) {
    publish_iteration(control.progress, iteration, bits, improved);
  } else if (options.verbose > (improved ? 2 : 4)) {
    std::fprintf(stderr, "Iteration %d: %u bit      \r%s", signed_low32(iteration), low32(bits),
                 improved && options.verbose > 3 ? "\n" : "");
  }
}

void report_resumed(const CompressionOptions& options) {
  if (options.threads != 0 || options.verbose <= 2) return;
  std::fputs("Already processed, reusing best . . .\n", stderr);
}

void report_finished(const CompressionOptions& options) {
  if (options.threads == 0 && options.verbose == 3) std::fputs("\n", stderr);
}

RestorePoint starting_point(const CompressionOptions& options, const BlockContext& ctx,
                            const IterationControl& control) {
  if (control.resume_from != nullptr) {
    report_resumed(options);
    return *control.resume_from;
  }
  const SymbolCounts counts = lz77_greedy(options, ctx.memo, ctx.block).counts;
  return {.stats = iteration_stats_from_tokens(counts), .iterations_done = 0};
}

}  // namespace

uint32_t iteration_budget(const CompressionOptions& options) {
  return options.iterations != 0 ? options.iterations : 4294967294;
}

OptimalParse lz77_optimal(const CompressionOptions& options, BlockContext* ctx,
                          const IterationControl& control) {
  OptimalParse best = {.parse = {},
                       .bits = std::numeric_limits<uint64_t>::max(),
                       .restore_point = starting_point(options, *ctx, control)};
  IterationStats& best_stats = best.restore_point.stats;
  uint32_t& iteration = best.restore_point.iterations_done;

  Search search = {.current = best_stats, .random = random_state_init(options)};
  PassScratch scratch = pass_scratch_for(ctx->block);
  DynamicCoder coder(options.mode_flags);
  Parse pass;
  uint32_t unsuccessful = 0;
  const uint32_t budget = iteration_budget(options);
  // With a budget of 15 and 10 iterations done, 5 remain; with 15 done, one still runs to recover
  // a parse. A break skips ++iteration, so iterations_done leaves out the pass that exhausts
  // patience.
  for (uint32_t left = budget > iteration ? budget - iteration : 1; left > 0; --left, ++iteration) {
    const SymbolCounts counts = run_pass(ctx, search.current.costs, &scratch, &pass);
    const uint64_t bits = BLOCK_HEADER_BITS + dynamic_code_lengths(counts, &coder).bits;
    report_iteration(options, control, iteration, bits, bits < best.bits);

    if (bits < best.bits) {
      std::swap(best.parse, pass);
      best.bits = bits;
      best_stats = search.current;
      unsuccessful = 0;
    } else if (out_of_patience(control, ++unsuccessful)) {
      break;
    }

    // The number includes iterations from before a resume. Equal costs at iterations 5 and 6 cause
    // a shake at 6, but at 4 and 5 they do not.
    if (iteration > LAST_UNSHAKEN_ITERATION && bits == search.previous_bits) {
      shake(best_stats, &search);
    } else {
      follow(counts, options.stats_weight, &search);
    }
    search.previous_bits = bits;
  }
  report_finished(options);

  // The winner may have come from known_passes, which hold counts but no steps. Its parse is then
  // made again from the costs that produced it.
  if (best.parse.steps.empty()) {
    lz77_optimal_pass(*ctx, stats_cost(best_stats.costs), &scratch, &best.parse);
  }
  return best;
}

}  // namespace vorlix
