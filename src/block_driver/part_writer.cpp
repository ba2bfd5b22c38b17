/*
 * Picks the cheapest type for each block of a part and then writes the blocks in order. The
 * choices are made in parallel, as each depends only on its own block. The writing is serial,
 * because every block goes to the same output. A fixed-code block is parsed afresh from its bytes,
 * while the other types use the optimised tokens as they are.
 */
#include "block_driver/part_writer.h"

#include <cstdio>

#include "block_driver/block_cost.h"
#include "block_driver/worker_threads.h"
#include "deflate_coding/block_writer.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"
#include "lz77_parsing/optimal_pass.h"

namespace vorlix {
namespace {

// The dynamic price is kept beside the winner's so that the report can show what was saved.
struct TypeChoice {
  BlockType type;
  uint64_t bits;
  uint64_t dynamic_bits;
};

CompressionOptions block_options(const Part& part, const PartState& state, size_t index) {
  if (state.block_modes.empty()) return part.options;
  return with_block_mode(part.options, state.block_modes[index]);
}

// The fixed price comes from the bytes rather than the stored tokens, to match the new parse that
// write_fixed_block makes. With stored 100, fixed 100 and dynamic 120, fixed wins; were dynamic
// 100 as well, dynamic would win.
TypeChoice choose_type(const Part& part, const PartState& state, size_t index) {
  const TokenRange range = block_tokens(state.part_store, state.token_starts, index);
  // The writer handles empty blocks before it looks at the type, so this value is not used.
  if (range.size() == 0) return {};
  BlockPricer pricer(state.part_store, block_options(part, state, index).mode_flags);
  const uint64_t stored = block_cost_by_type(&pricer, range, BlockType::STORED);
  const uint64_t dynamic = block_cost_by_type(&pricer, range, BlockType::DYNAMIC);
  const uint64_t fixed = reparsed_fixed_cost(part.memo, tokens_byte_span(state.part_store, range));
  if (stored < fixed && stored < dynamic) return {BlockType::STORED, stored, dynamic};
  if (fixed < dynamic) return {BlockType::FIXED, fixed, dynamic};
  return {BlockType::DYNAMIC, dynamic, dynamic};
}

void report_block_start(const Part& part, const PartState& state, size_t index) {
  if (part.verbose <= 2) return;
  std::fprintf(stderr, "BLOCK %04d: ", signed_low32(index + 1));
  // Without modes of their own, the blocks have nothing to list.
  if (state.block_modes.empty()) return;
  const auto word = [&](uint32_t bit) { return (state.block_modes[index] & bit) ? "ON" : "OFF"; };
  std::fprintf(stderr, "[ LAZY: %-3s | OHH: %-3s | RC: %-3s | BROTLI: %-3s ]\n            ",
               word(MODE_LAZY), word(MODE_OHH), word(MODE_RC), word(MODE_BROTLI));
}

void report_choice(const CompressionOptions& options, const TypeChoice& choice) {
  if (options.verbose <= 2 || choice.type == BlockType::DYNAMIC) return;
  std::fprintf(stderr, " > Used %s: %u bit < %u bit\n",
               choice.type == BlockType::STORED ? "Uncompressed Block(s)" : "Fixed Tree Block",
               low32(choice.bits), low32(choice.dynamic_bits));
}

}  // namespace

void write_part_blocks(const Part& part, const PartState& state, bool final, BitOutput output) {
  // Sized beforehand, so that each thread fills its own element and no lock is needed.
  Vector<TypeChoice> choices(state.block_count());
  for_each_in_parallel(part.options, choices.size(),
                       [&](size_t index) { choices[index] = choose_type(part, state, index); });

  const Lz77Tokens& store = state.part_store;
  for (size_t index = 0; index < choices.size(); ++index) {
    const CompressionOptions options = block_options(part, state, index);
    const TokenRange range = block_tokens(store, state.token_starts, index);
    // Only the last block of the last part may end the stream.
    const bool final_block = final && index + 1 == choices.size();
    report_block_start(part, state, index);
    // An empty block is still written, since it may be the one that carries the final flag.
    if (range.size() == 0) {
      write_empty_block(final_block, output);
      continue;
    }
    if (choices[index].type == BlockType::FIXED) {
      write_fixed_block(options, part.memo, tokens_byte_span(store, range), final_block, output);
    } else {
      write_lz77_block(options, choices[index].type, final_block, store, range, output);
    }
    report_choice(options, choices[index]);
  }
}

void write_fixed_block(const CompressionOptions& options, const MatchMemo& memo, ByteRange bytes,
                       bool final, BitOutput output) {
  // The replayed tokens cover just these bytes, so all of them go into the block.
  const Lz77Tokens tokens = replay_into_tokens(lz77_optimal_fixed_tree(memo, bytes));
  write_lz77_block(options, BlockType::FIXED, final, tokens, all_tokens(tokens), output);
}

}  // namespace vorlix
