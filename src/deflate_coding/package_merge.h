// Length-limited Huffman codes by package-merge, and the step that it shares with plain Huffman
// coding: packing the two lightest of a sorted row of leaves and a sorted row of packages.
#pragma once

#include <algorithm>
#include <limits>

#include "deflate_coding/deflate_tables.h"

namespace vorlix {

// A weight above a symbol. A package has symbol 0, so it goes before every leaf of its weight.
using NodeKey = uint64_t;
inline constexpr unsigned SYMBOL_BITS = 9;
inline constexpr NodeKey SYMBOL_MASK = (1U << SYMBOL_BITS) - 1;

// Two of these end a row.
inline constexpr NodeKey SENTINEL = std::numeric_limits<NodeKey>::max();
using NodeRow = std::array<NodeKey, LITLEN_SYMBOLS + 2>;

// For each package of a row, how many packages had been used up before it was made. All else that
// had been used up were leaves.
using PackagesUsed = std::array<uint16_t, LITLEN_SYMBOLS + 1>;

inline size_t leaves_used(const PackagesUsed& used, size_t made) { return 2 * made - used[made]; }

// Makes package number `made`, without a branch, and counts what it took in `used`.
inline NodeKey pack_lightest(const NodeRow& leaves, const NodeRow& packages, size_t made,
                             size_t* used) {
  const NodeKey* leaf = &leaves[2 * made - *used];
  const NodeKey* package = &packages[*used];
  *used += size_t{package[0] <= leaf[1]} + size_t{package[1] <= leaf[0]};
  return (std::min(leaf[0], package[1]) & ~SYMBOL_MASK) +
         (std::min(leaf[1], package[0]) & ~SYMBOL_MASK);
}

// The shape of a code: entry n says how many leaves, the lightest ones, get more than n bits.
using LeavesDeeperThan = std::array<uint16_t, MAX_CODE_BITS + 1>;

// The cheapest code with no length above `maxbits`, for 2 to 2^maxbits leaves.
LeavesDeeperThan package_merge(const NodeRow& leaves, size_t leaf_count, unsigned maxbits);

}  // namespace vorlix
