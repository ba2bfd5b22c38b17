/*
 * Turns a range of LZ77 tokens, or the raw bytes they cover, into Deflate blocks. A compressed
 * block is written strictly in order: the three header bits, the code description if the code is
 * dynamic, the tokens, and the end-of-block symbol. The code lengths that are described are also
 * the ones that encode the tokens, so a decoder rebuilds the same codewords. All output goes
 * through one BitOutput, whose bit position carries over from block to block.
 */
#include "deflate_coding/block_writer.h"

#include <cstdio>

#include "deflate_coding/code_lengths.h"
#include "deflate_coding/dynamic_code.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"
#include "deflate_coding/tree_header.h"

namespace vorlix {
namespace {

// Bits on their way to emit_bits. A whole match takes at most 48.
struct BitField {
  uint64_t value = 0;
  unsigned nbits = 0;

  // Later fields land above earlier ones, so what is appended first is also sent first.
  void append(uint64_t more, unsigned more_bits) {
    value |= more << nbits;
    nbits += more_bits;
  }
};

void emit_block_header(bool final, BlockType type, BitOutput output) {
  emit_bit(final, output);
  emit_bits(static_cast<unsigned>(type), 2, output);
}

// Reverses each codeword once for the whole block, so that emit_tokens can append it like any
// other field.
void make_codeword_fields(std::span<const uint8_t> lengths, std::span<uint16_t> fields) {
  canonical_codes_from_lengths(lengths, fields);
  for (size_t i = 0; i < lengths.size(); ++i) fields[i] = codeword_as_field(fields[i], lengths[i]);
}

void emit_tokens(const Lz77Tokens& store, TokenRange range, const CodeLengths& lengths,
                 BitOutput output) {
  PerSymbol<uint16_t> codewords;
  make_codeword_fields(lengths.litlen, codewords.litlen);
  make_codeword_fields(lengths.dist, codewords.dist);

  for (size_t i = range.lstart; i < range.lend; ++i) {
    BitField token;
    const unsigned litlen_symbol = store.litlen_symbols[i];
    token.append(codewords.litlen[litlen_symbol], lengths.litlen[litlen_symbol]);
    // A distance of 0 marks a literal, which is complete with its one codeword.
    if (const unsigned dist = store.dists[i]; dist != 0) {
      const unsigned length = store.litlens[i];
      const unsigned symbol = store.dist_symbols[i];
      token.append(LENGTH_EXTRA_VALUE[length], LENGTH_EXTRA_BITS[length]);
      token.append(codewords.dist[symbol], lengths.dist[symbol]);
      // The extra bits hold the offset from the symbol's smallest distance: distance 10 has symbol
      // 6, which starts at 9, so 1 goes out in 2 bits.
      token.append(dist - DIST_SYMBOL_BASE[symbol], DIST_EXTRA_BITS[symbol]);
    }
    emit_bits(token.value, token.nbits, output);
  }
  emit_bits(codewords.litlen[END_OF_BLOCK], lengths.litlen[END_OF_BLOCK], output);
}

CodeLengths emit_dynamic_code(const CompressionOptions& options, const SymbolCounts& counts,
                              BitOutput output) {
  DynamicCoder coder(options.mode_flags);
  const CodeLengths lengths = dynamic_code_lengths(counts, &coder).lengths;
  const HeaderRuns runs = find_header_runs(lengths);
  const HeaderTrial trial = cheapest_header_trial(runs, has_mode(options, MODE_OHH));
  tree_header_write(runs, trial, has_mode(options, MODE_RC), output);
  return lengths;
}

void report_block(const CompressionOptions& options, size_t block_bytes, size_t tree_bytes,
                  size_t input_bytes) {
  if (options.verbose <= 2) return;
  std::fprintf(stderr, "Compressed block size: %u (%uk) ", low32(block_bytes),
               low32(block_bytes >> 10));
  if (tree_bytes != 0) std::fprintf(stderr, "(tree: %u) ", low32(tree_bytes));
  std::fprintf(stderr, "(unc: %u)\n", low32(input_bytes));
}

}  // namespace

void write_stored_blocks(bool final, std::span<const uint8_t> bytes, BitOutput output) {
  // The test comes last so that empty input still gets one block, of length 0.
  do {
    const auto piece = bytes.first(std::min<size_t>(bytes.size(), MAX_STORED_PIECE));
    bytes = bytes.subspan(piece.size());
    // The piece is already cut off here, so `bytes` is empty exactly when this piece is the last.
    emit_block_header(final && bytes.empty(), BlockType::STORED, output);
    *output.bit_pos = 0;
    emit_bits(piece.size(), 16, output);
    // Deflate follows the length with its one's complement, as a check for the decoder.
    emit_bits(piece.size() ^ 0xFFFF, 16, output);
    emit_bytes(piece, output);
  } while (!bytes.empty());
}

void write_empty_block(bool final, BitOutput output) {
  emit_block_header(final, BlockType::FIXED, output);
  emit_bits(0, FIXED_CODE_LENGTHS.litlen[END_OF_BLOCK], output);
}

void write_lz77_block(const CompressionOptions& options, BlockType type, bool final,
                      const Lz77Tokens& store, TokenRange range, BitOutput output) {
  const ByteRange bytes = tokens_byte_span(store, range);
  if (type == BlockType::STORED) {
    write_stored_blocks(final, {store.data + bytes.start, bytes.size()}, output);
    return;
  }
  // Sizes are differences in whole bytes. Header bits that fit into the byte left open by the
  // previous block are not counted.
  const size_t block_start = *output.out_size;
  emit_block_header(final, type, output);
  const size_t tree_start = *output.out_size;
  const CodeLengths lengths =
      type == BlockType::FIXED
          ? FIXED_CODE_LENGTHS
          : emit_dynamic_code(options, tokens_histogram_range(store, range), output);
  // This is 0 for a fixed block, which makes the report leave out the tree.
  const size_t tree_bytes = *output.out_size - tree_start;
  emit_tokens(store, range, lengths, output);
  report_block(options, *output.out_size - block_start, tree_bytes, bytes.size());
}

}  // namespace vorlix
