/*
 * Prices token ranges in bits by moving one histogram from range to range and costing the codes
 * that its counts give. estimate_block_cost takes the dynamic and stored prices first, because
 * their minimum then decides whether a fixed-code parse is worth making. The basis is only read;
 * what changes between calls sits in the BlockPricer, so each thread needs its own.
 */
#include "block_driver/block_cost.h"

#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"
#include "lz77_parsing/iterated_parse.h"
#include "lz77_parsing/optimal_pass.h"

namespace vorlix {
namespace {

constexpr size_t SMALL_STORE_TOKENS = 1000;
constexpr uint64_t STORED_PIECE_OVERHEAD = 5;
// The least that a fixed-code block can cost: Deflate's 3 header bits and the 7-bit end code make
// 10.
constexpr int64_t EMPTY_FIXED_BLOCK_BITS =
    BLOCK_HEADER_BITS + FIXED_CODE_LENGTHS.litlen[END_OF_BLOCK];

uint64_t fixed_cost(const SymbolCounts& counts) {
  return BLOCK_HEADER_BITS + block_data_bits_from_counts(counts, FIXED_CODE_LENGTHS);
}

bool reparses_fixed(const CostBasis& basis) {
  return has_mode(basis.options, MODE_SLOW_FIX) || basis.store.count <= SMALL_STORE_TOKENS;
}

// The iteration count is left open, so the limit on unsuccessful iterations ends the search. The
// copied options also keep this inner run silent and on the calling thread.
uint64_t slow_dynamic_cost(const CostBasis& basis, ByteRange bytes) {
  CompressionOptions options = basis.options;
  options.verbose = 0;
  options.iterations = 0;
  options.threads = 0;
  BlockContext ctx = block_context_init(basis.memo, bytes, true);
  return lz77_optimal(options, &ctx, {.own_max_unsuccessful = basis.slowdyn}).bits;
}

// The difference of two prefix costs serves as a lower bound for the range's data. With a
// difference of 990 and a best price of 1000 bits, 10 + 990 is not less than 1000, so the parse is
// skipped: it could at best tie.
bool reparse_might_beat(const CostBasis& basis, TokenRange range, uint64_t bits) {
  const Vector<int64_t>& prefix = basis.fixed_prefix_costs;
  if (prefix.empty()) return true;
  const int64_t least = EMPTY_FIXED_BLOCK_BITS + prefix[range.lend] - prefix[range.lstart];
  return least < static_cast<int64_t>(bits);
}

Vector<int64_t> fixed_costs_at_token_boundaries(const MatchMemo& memo, const Lz77Tokens& store) {
  const ByteRange bytes = tokens_byte_span(store, all_tokens(store));
  const Vector<int64_t> by_byte = fixed_tree_prefix_costs(memo, bytes);
  // Every entry starts as the cost of the whole span, and the loop overwrites all but the last.
  // That one stays for ranges ending at store.count, which has no position of its own.
  Vector<int64_t> costs(store.count + 1, by_byte.back());
  for (size_t i = 0; i < store.count; ++i) costs[i] = by_byte[store.positions[i] - bytes.start];
  return costs;
}

}  // namespace

uint64_t block_cost_by_type(BlockPricer* pricer, TokenRange range, BlockType type) {
  if (type == BlockType::STORED) {
    const uint64_t bytes = tokens_byte_span(pricer->store, range).size();
    // Rounds up. With pieces of 65535 bytes, 65536 bytes make two, and the price is 8 * (65536 +
    // 10) = 524368 bits.
    const uint64_t pieces = (bytes + MAX_STORED_PIECE - 1) / MAX_STORED_PIECE;
    return 8 * (bytes + STORED_PIECE_OVERHEAD * pieces);
  }
  // Counts and range must change together, as the next move starts from both. The stored case
  // returns earlier and leaves both as they were.
  tokens_histogram_move(pricer->store, pricer->range, range, &pricer->counts);
  pricer->range = range;
  if (type == BlockType::FIXED) return fixed_cost(pricer->counts);
  return BLOCK_HEADER_BITS + dynamic_code_lengths(pricer->counts, &pricer->coder).bits;
}

uint64_t reparsed_fixed_cost(const MatchMemo& memo, ByteRange bytes) {
  return fixed_cost(lz77_optimal_fixed_tree(memo, bytes).counts);
}

CostBasis splitter_cost_basis(const CompressionOptions& options, const MatchMemo& memo,
                              const Lz77Tokens& store) {
  CostBasis basis = {options, memo, store, low32(options.slowdyn_mui)};
  if (reparses_fixed(basis))
    basis.fixed_prefix_costs = fixed_costs_at_token_boundaries(memo, store);
  return basis;
}

uint64_t estimate_block_cost(const CostBasis& basis, TokenRange range, BlockPricer* pricer) {
  if (range.size() == 0) return 0;  // As no stored pieces at all.
  const ByteRange bytes = tokens_byte_span(basis.store, range);
  const auto cost_as = [&](BlockType type) { return block_cost_by_type(pricer, range, type); };
  const uint64_t dynamic =
      basis.slowdyn != 0 ? slow_dynamic_cost(basis, bytes) : cost_as(BlockType::DYNAMIC);
  const uint64_t best = std::min(dynamic, cost_as(BlockType::STORED));

  if (!reparses_fixed(basis)) return std::min(best, cost_as(BlockType::FIXED));
  if (!reparse_might_beat(basis, range, best)) return best;
  return std::min(best, reparsed_fixed_cost(basis.memo, bytes));
}

uint64_t estimate_total_cost(const CostBasis& basis, const Cuts& cuts) {
  BlockPricer pricer(basis.store, basis.options.mode_flags);
  uint64_t total = 0;
  // N cuts make N + 1 blocks, hence the inclusive bound.
  for (size_t i = 0; i <= cuts.size(); ++i) {
    total += estimate_block_cost(basis, block_tokens(basis.store, cuts, i), &pricer);
  }
  return total;
}

}  // namespace vorlix
