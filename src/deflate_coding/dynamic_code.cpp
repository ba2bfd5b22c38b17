/*
 * Works out what a dynamic block would cost without writing it. Two pairs of codes compete, one
 * built from the true counts and one from smoothed counts, and both go through the same steps:
 * limited lengths, patched distances, header price, data price. Both are priced on the true
 * counts, so their totals compare directly.
 */
#include "deflate_coding/dynamic_code.h"

#include <algorithm>

#include "deflate_coding/count_smoothing.h"
#include "deflate_coding/header_pricing.h"
#include "vorlix.h"

namespace vorlix {
namespace {

// Builds the code that suits `weights`, and prices it on the true `counts`.
uint64_t try_code(const SymbolCounts& weights, const SymbolCounts& counts, uint32_t mode_flags,
                  DynamicCoder::Attempt* attempt) {
  CodeLengths lengths;
  limited_code_lengths(weights.litlen, lengths.litlen, &attempt->litlen_tree);
  limited_code_lengths(weights.dist, lengths.dist, &attempt->dist_tree);
  patch_distance_lengths(&lengths.dist);
  // An unchanged code keeps its header price. The all-zero lengths of a new attempt never match,
  // since patching leaves at least two distance codewords.
  if (lengths != attempt->lengths) {
    attempt->lengths = lengths;
    attempt->header_bits = tree_header_min_size(lengths, (mode_flags & MODE_OHH) != 0);
  }
  return attempt->header_bits + block_data_bits_from_counts(counts, lengths);
}

}  // namespace

DynamicCoder::DynamicCoder(uint32_t flags)
    : mode_flags(flags), exact((flags & MODE_RC) != 0), smoothed((flags & MODE_RC) != 0) {}

DynamicCode dynamic_code_lengths(const SymbolCounts& counts, DynamicCoder* coder) {
  SymbolCounts weights = counts;
  // The end of block is coded exactly once, whatever `counts` holds there, so it must get a
  // codeword.
  weights.litlen[END_OF_BLOCK] = 1;
  const uint64_t exact_bits = try_code(weights, counts, coder->mode_flags, &coder->exact);

  const auto smooth =
      (coder->mode_flags & MODE_BROTLI) != 0 ? smooth_counts_for_rle_brotli : smooth_counts_for_rle;
  // Smoothing overwrites `weights`, so the exact attempt has to come first.
  smooth(weights.litlen);
  smooth(weights.dist);
  const uint64_t smoothed_bits = try_code(weights, counts, coder->mode_flags, &coder->smoothed);

  if (smoothed_bits < exact_bits) return {coder->smoothed.lengths, smoothed_bits};
  return {coder->exact.lengths, exact_bits};
}

void patch_distance_lengths(std::array<uint8_t, DIST_SYMBOLS>* dist_lengths) {
  auto& lengths = *dist_lengths;
  const auto codewords = std::ranges::count_if(lengths, [](uint8_t length) { return length != 0; });
  if (codewords >= 2) return;
  // With no codeword, symbols 0 and 1 get one bit each; with only symbol 0, symbol 1 joins it;
  // with only symbol 7, symbol 0 does.
  if (codewords == 0 || lengths[0] != 0) lengths[1] = 1;
  lengths[0] = 1;
}

uint64_t block_data_bits_from_counts(const SymbolCounts& counts, const CodeLengths& lengths) {
  uint64_t bits = lengths.litlen[END_OF_BLOCK];
  for (unsigned symbol = 0; symbol < END_OF_BLOCK; ++symbol) {
    bits += uint64_t{counts.litlen[symbol]} * lengths.litlen[symbol];
  }
  // Ten matches under symbol 265, with a 7-bit codeword and one extra bit, add 10 * (7 + 1) = 80
  // bits.
  for (unsigned symbol = FIRST_LENGTH_SYMBOL; symbol < USED_LITLEN_SYMBOLS; ++symbol) {
    const unsigned extra_bits = LENGTH_SYMBOL_EXTRA_BITS[symbol - FIRST_LENGTH_SYMBOL];
    bits += uint64_t{counts.litlen[symbol]} * (lengths.litlen[symbol] + extra_bits);
  }
  for (unsigned symbol = 0; symbol < USED_DIST_SYMBOLS; ++symbol) {
    const unsigned extra_bits = DIST_EXTRA_BITS[symbol];
    bits += uint64_t{counts.dist[symbol]} * (lengths.dist[symbol] + extra_bits);
  }
  return bits;
}

}  // namespace vorlix
