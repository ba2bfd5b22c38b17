// Choosing a block's two Huffman codes, and counting the bits that tokens take under a code. No
// count here includes the three bits of the block header.
#pragma once

#include "deflate_coding/code_lengths.h"

namespace vorlix {

struct DynamicCode {
  CodeLengths lengths;
  uint64_t bits;  // Tree header and data.
};

// Prices one set of counts after another under the MODE_OHH, MODE_RC and MODE_BROTLI of
// `mode_flags`. It keeps its last results only to save time on similar counts.
struct DynamicCoder {
  struct Attempt {
    explicit Attempt(bool reversed)
        : litlen_tree(MAX_CODE_BITS, reversed), dist_tree(MAX_CODE_BITS, reversed) {}

    HuffmanTree litlen_tree;
    HuffmanTree dist_tree;
    CodeLengths lengths{};
    unsigned header_bits = 0;  // For `lengths`.
  };

  explicit DynamicCoder(uint32_t flags);

  uint32_t mode_flags;
  Attempt exact;
  Attempt smoothed;
};

// The cheaper of the optimal code for the counts and the code for the smoothed counts.
DynamicCode dynamic_code_lengths(const SymbolCounts& counts, DynamicCoder* coder);

// Some decoders reject a distance code with fewer than two codewords, even if no match uses it.
void patch_distance_lengths(std::array<uint8_t, DIST_SYMBOLS>* dist_lengths);

// Codewords and extra bits, with one end of block.
uint64_t block_data_bits_from_counts(const SymbolCounts& counts, const CodeLengths& lengths);

}  // namespace vorlix
