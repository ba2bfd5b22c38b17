// From symbol counts to Huffman code lengths, and from those to codewords.
#pragma once

#include <span>

#include "deflate_coding/package_merge.h"

namespace vorlix {

// The last tree that was built for an alphabet. The next is built the sooner, the less its counts
// differ; its lengths are the same as if it had been built from nothing.
struct HuffmanTree {
  // Of equally frequent symbols the lowest get the longer codewords, or if `reversed` the highest.
  HuffmanTree(unsigned length_limit, bool reversed_ties)
      : maxbits(length_limit), reversed(reversed_ties) {}

  unsigned maxbits;
  bool reversed;
  std::array<uint32_t, LITLEN_SYMBOLS> counts{};
  std::array<uint8_t, LITLEN_SYMBOLS> lengths{};

  size_t leaf_count = 0;
  NodeRow leaves;  // The symbols that occur.
  size_t package_count = 0;
  NodeRow packages;  // The inner nodes; the last is the root.
  PackagesUsed used_before;
};

// The cheapest code for at most LITLEN_SYMBOLS symbols within the tree's `maxbits`, which must
// leave room for all that occur. The others get length 0, and a lone symbol gets 1.
void limited_code_lengths(std::span<const uint32_t> counts, std::span<uint8_t> lengths,
                          HuffmanTree* tree);

// RFC 1951, section 3.2.2. A symbol of length 0 gets code 0.
void canonical_codes_from_lengths(std::span<const uint8_t> lengths, std::span<uint16_t> codes);

}  // namespace vorlix
