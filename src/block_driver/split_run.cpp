/*
 * Cuts a sequence of tokens into blocks by repeatedly taking the longest open block and searching
 * for its cheapest cut. A cut that does not raise the estimated cost puts both halves back in the
 * queue; otherwise the block is left whole. Estimates go through a small table in the worker,
 * because neighbouring searches ask for the same ranges. When a run is over, evaluate_run prices
 * the whole set of cuts and keeps the best.
 */
#include "block_driver/split_run.h"

#include <cstdio>
#include <limits>
#include <queue>

#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"

namespace vorlix {
namespace {

constexpr size_t MAX_KNOWN_COSTS = 1 << 14;

// The block under examination.
struct SplitCostContext {
  SplitWorker* worker;
  TokenRange block;
  // From one position to the next, each half changes only a little.
  BlockPricer* left;
  BlockPricer* right;
};

// The largest cost as a start lets any real probe win.
struct Candidate {
  size_t pos;
  uint64_t bits = std::numeric_limits<uint64_t>::max();
};

// A slow estimate with this generator moves its shared index, so none may be left out.
bool estimates_are_repeatable(const CostBasis& basis) {
  return basis.slowdyn == 0 || !has_mode(basis.options, MODE_CMWC);
}

// Each range has one place in the table, and a newcomer simply replaces what was there. An empty
// table means that every estimate is made anew. The mask needs a table size that is a power of
// two.
uint64_t cost_of(SplitWorker* worker, TokenRange range, BlockPricer* pricer) {
  Vector<KnownCost>& table = worker->known_costs;
  if (table.empty()) return estimate_block_cost(*worker->basis, range, pricer);
  // The odd factor keeps apart the ranges that share either end.
  KnownCost& known = table[(range.lstart * 0x9E3779B1 + range.lend) & (table.size() - 1)];
  if (known.range != range) known = {range, estimate_block_cost(*worker->basis, range, pricer)};
  return known.bits;
}

// The token at `pos` becomes the first of the right half.
uint64_t split_cost_at(size_t pos, const SplitCostContext& ctx) {
  const uint64_t left = cost_of(ctx.worker, {ctx.block.lstart, pos}, ctx.left);
  return left + cost_of(ctx.worker, {pos, ctx.block.lend}, ctx.right);
}

// The first of the cheapest of `count` evenly spaced positions.
Candidate cheapest_probe(const SplitCostContext& ctx, size_t first, size_t step, size_t count) {
  Candidate best = {first};
  for (size_t i = 0; i < count; ++i) {
    const size_t pos = first + i * step;
    const uint64_t bits = split_cost_at(pos, ctx);
    if (bits < best.bits) best = {pos, bits};
  }
  return best;
}

// Closes in on the stretch between the neighbours of each round's cheapest probe.
Candidate narrowing_search(const SplitCostContext& ctx, size_t probes) {
  // Cuts begin one token in, so that the left half is not empty.
  size_t lo = ctx.block.lstart + 1;
  size_t hi = ctx.block.lend;
  Candidate best = {lo};
  while (probes < hi - lo) {
    // For tokens 0 to 1000 and 9 probes, the step is 99 and the probes lie at 100, 199 and so on
    // to 892. If 298 is cheapest, the next round searches from 199 to 397.
    const size_t step = (hi - lo) / (probes + 1);
    const size_t first = lo + step;
    const size_t last = lo + probes * step;
    const Candidate probe = cheapest_probe(ctx, first, step, probes);
    // A round that finds nothing as good ends the search with the earlier cut; an equal one goes
    // on.
    if (probe.bits > best.bits) break;
    // Beside an outermost probe there is no neighbour, so that end of the stretch stays.
    if (probe.pos != first) lo = probe.pos - step;
    if (probe.pos != last) hi = probe.pos + step;
    best = probe;
  }
  return best;
}

Candidate find_best_cut(const SplitCostContext& ctx) {
  const CompressionOptions& options = ctx.worker->basis->options;
  const size_t candidates = ctx.block.size() - 1;
  // A block of 20 tokens has 19 places for a cut. Below the threshold all are tried.
  if (candidates < options.byte_search_threshold) {
    return cheapest_probe(ctx, ctx.block.lstart + 1, 1, candidates);
  }
  size_t probes = ctx.worker->probe_count;
  // Here the count is a spacing: 1000 candidates at 64 give 15 probes. Two are the least, since a
  // lone probe is both first and last and would move neither end, so the search could loop
  // forever.
  if (has_mode(options, MODE_MAX_REC)) probes = std::max<size_t>(candidates / probes, 2);
  return narrowing_search(ctx, probes);
}

// The queue's top is its greatest element, hence the longest block, and among equals the one that
// starts first.
struct ShorterOrLater {
  bool operator()(TokenRange a, TokenRange b) const {
    return a.size() != b.size() ? a.size() < b.size() : a.lstart > b.lstart;
  }
};

void report_cut(const SplitWorker& worker) {
  if (worker.verbose <= 0) return;
  std::fprintf(stderr, "      [BSR: %d] Initializing blocks: %u    \r",
               signed_low32(worker.probe_count), low32(worker.blocks));
}

void report_better_run(const SplitWorker& run, uint64_t bits, std::optional<uint64_t> previous) {
  if (run.basis->options.verbose <= 2) return;
  std::fprintf(stderr, "      [BSR: %d] Estimated Cost: %u bit", signed_low32(run.probe_count),
               low32(bits));
  if (previous) std::fprintf(stderr, " < %u bit", low32(*previous));
  std::fputs("                      \n", stderr);
}

}  // namespace

void split_worker_main(SplitWorker* worker) {
  const CostBasis& basis = *worker->basis;
  const auto max_blocks = static_cast<size_t>(basis.options.max_blocks);
  if (estimates_are_repeatable(basis)) {
    // 100 tokens get 1024 entries, and 3000 reach the maximum of 16384. Resizing to the same size
    // keeps the entries of earlier runs.
    worker->known_costs.resize(std::min(std::bit_ceil(8 * basis.store.count), MAX_KNOWN_COSTS));
  }
  worker->blocks = 1;
  worker->points.clear();
  BlockPricer left(basis.store, basis.options.mode_flags);
  BlockPricer right(basis.store, basis.options.mode_flags);

  std::priority_queue<TokenRange, Vector<TokenRange>, ShorterOrLater> open_blocks;
  open_blocks.push(all_tokens(basis.store));
  // The top is the longest, so once it is too short, all the others are too. A maximum of 0 means
  // no limit.
  while (!open_blocks.empty() && open_blocks.top().size() >= MIN_SPLIT_TOKENS &&
         (max_blocks == 0 || worker->blocks < max_blocks)) {
    const TokenRange block = open_blocks.top();
    open_blocks.pop();
    const Candidate cut = find_best_cut({worker, block, &left, &right});
    const uint64_t whole = cost_of(worker, block, &left);
    // A cut right after the first token counts as none found. The block has left the queue and is
    // not tried again.
    if (cut.pos == block.lstart + 1 || cut.bits > whole) continue;

    worker->points.push_back(cut.pos);
    open_blocks.push({block.lstart, cut.pos});
    open_blocks.push({cut.pos, block.lend});
    ++worker->blocks;
    report_cut(*worker);
  }
  // The cuts were found by block length, not by position.
  std::ranges::sort(worker->points);
}

bool evaluate_run(const SplitWorker& run, BestSplit* best) {
  const uint64_t bits = estimate_total_cost(*run.basis, run.points);
  if (best->bits && bits >= *best->bits) return false;
  report_better_run(run, bits, best->bits);
  *best = {run.points, bits};
  return true;
}

}  // namespace vorlix
