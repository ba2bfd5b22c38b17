// Plain Huffman coding is tried first. When it fits the limit it gives the very lengths that
// package-merge would, as both let a package go before a leaf of the same weight.
//
// The splitter builds thousands of codes for even a small file, most of them for counts that differ
// from the last in a symbol or two. Those symbols are moved to their new places among the sorted
// leaves, and the merging is taken up again where it first met a changed weight.
#include "deflate_coding/code_lengths.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace vorlix {
namespace {

// With more changes than this, sorting afresh is quicker.
constexpr size_t MOST_MOVES = 12;

NodeKey tie_mask(const HuffmanTree& tree) { return tree.reversed ? SYMBOL_MASK : 0; }

NodeKey leaf_key(const HuffmanTree& tree, uint32_t weight, size_t symbol) {
  return NodeKey{weight} << SYMBOL_BITS | (symbol ^ tie_mask(tree));
}

std::span<NodeKey> leaves_of(HuffmanTree* tree) { return {tree->leaves.data(), tree->leaf_count}; }

// A stable radix sort on the weights, of which `weight_bits` is the OR.
void sort_by_weight(std::span<NodeKey> keys, uint64_t weight_bits) {
  constexpr unsigned DIGIT_BITS = 6;
  constexpr unsigned RADIX = 1U << DIGIT_BITS;
  NodeRow sorted;
  for (unsigned shift = 0; weight_bits >> shift != 0; shift += DIGIT_BITS) {
    const auto digit = [=](NodeKey key) { return (key >> (SYMBOL_BITS + shift)) % RADIX; };
    std::array<uint32_t, RADIX> next{};
    for (const NodeKey key : keys) ++next[digit(key)];
    uint32_t total = 0;
    for (uint32_t& place : next) total += std::exchange(place, total);
    for (const NodeKey key : keys) sorted[next[digit(key)]++] = key;
    std::copy_n(sorted.begin(), keys.size(), keys.begin());
  }
}

void sort_afresh(std::span<const uint32_t> counts, HuffmanTree* tree) {
  size_t leaf_count = 0;
  uint32_t weight_bits = 0;
  for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
    tree->leaves[leaf_count] = leaf_key(*tree, counts[symbol], symbol);
    leaf_count += counts[symbol] != 0 ? 1 : 0;
    weight_bits |= counts[symbol];
  }
  tree->leaf_count = leaf_count;
  if (tree->reversed) std::ranges::reverse(leaves_of(tree));
  sort_by_weight(leaves_of(tree), weight_bits);
  std::ranges::copy(counts, tree->counts.begin());
  tree->lengths.fill(0);
}

// std::lower_bound, without the branches that it would mispredict.
auto first_not_below(std::span<NodeKey> keys, NodeKey key) {
  size_t first = 0;
  for (size_t size = keys.size(); size > 0; size /= 2) {
    first += (size - size / 2) * size_t{keys[first + size / 2] < key};
  }
  return keys.begin() + static_cast<ptrdiff_t>(first);
}

void move_leaf(size_t symbol, uint32_t new_count, HuffmanTree* tree) {
  if (const uint32_t old_count = std::exchange(tree->counts[symbol], new_count); old_count != 0) {
    const std::span leaves = leaves_of(tree);
    const auto place = first_not_below(leaves, leaf_key(*tree, old_count, symbol));
    std::copy(place + 1, leaves.end(), place);
    --tree->leaf_count;
    tree->lengths[symbol] = 0;
  }
  if (new_count != 0) {
    const NodeKey key = leaf_key(*tree, new_count, symbol);
    tree->leaves[tree->leaf_count++] = SENTINEL;
    const std::span leaves = leaves_of(tree);
    const auto place = first_not_below(leaves, key);
    std::copy_backward(place, leaves.end() - 1, leaves.end());
    *place = key;
  }
}

// The first symbol from `start` on whose count is not the tree's, or else the number of symbols.
size_t next_change(std::span<const uint32_t> counts, const HuffmanTree& tree, size_t start) {
  constexpr size_t STRIDE = 16;
  size_t symbol = start;
  while (symbol + STRIDE <= counts.size() &&
         std::memcmp(&counts[symbol], &tree.counts[symbol], STRIDE * sizeof(uint32_t)) == 0) {
    symbol += STRIDE;
  }
  while (symbol < counts.size() && counts[symbol] == tree.counts[symbol]) ++symbol;
  return symbol;
}

// Returns how many of the lightest weights are sure to be as they were.
size_t update_leaves(std::span<const uint32_t> counts, size_t first_change, HuffmanTree* tree) {
  std::array<size_t, MOST_MOVES> changed;
  size_t changes = 0;
  for (size_t symbol = first_change; symbol < counts.size();
       symbol = next_change(counts, *tree, symbol + 1)) {
    if (changes == MOST_MOVES) {
      sort_afresh(counts, tree);
      return 0;
    }
    changed[changes++] = symbol;
  }

  NodeKey lightest_touched = SENTINEL;
  for (const size_t symbol : std::span(changed).first(changes)) {
    for (const uint64_t weight : {tree->counts[symbol], counts[symbol]}) {
      if (weight != 0) lightest_touched = std::min(lightest_touched, weight << SYMBOL_BITS);
    }
    move_leaf(symbol, counts[symbol], tree);
  }
  // Each change adds at most one leaf to those that weigh no more than that.
  const std::span leaves = leaves_of(tree);
  const auto light = first_not_below(leaves, lightest_touched | SYMBOL_MASK);
  return std::max(static_cast<size_t>(light - leaves.begin()), changes) - changes;
}

// Huffman's algorithm with two queues. Making a package looks at the next two leaves.
void merge_from(size_t unchanged_leaves, HuffmanTree* tree) {
  PackagesUsed& used_before = tree->used_before;
  used_before[0] = 0;
  size_t made = unchanged_leaves == 0 ? 0 : tree->package_count;
  while (made > 0 && leaves_used(used_before, made - 1) + 2 > unchanged_leaves) --made;

  const size_t package_count = tree->leaf_count - 1;
  tree->leaves[tree->leaf_count] = tree->leaves[tree->leaf_count + 1] = SENTINEL;
  for (size_t used = used_before[made]; made < package_count; ++made) {
    tree->packages[made] = tree->packages[made + 1] = SENTINEL;
    tree->packages[made] = pack_lightest(tree->leaves, tree->packages, made, &used);
    used_before[made + 1] = static_cast<uint16_t>(used);
  }
  tree->package_count = package_count;
}

// False if the tree is too deep. The nodes of one depth are consecutive in both
// queues, so the first package of each depth tells where the next depth begins.
bool read_depths(const HuffmanTree& tree, LeavesDeeperThan* deeper_than) {
  size_t first_package = tree.package_count - 1;
  for (unsigned depth = 1; depth < tree.maxbits && first_package > 0; ++depth) {
    (*deeper_than)[depth] = static_cast<uint16_t>(leaves_used(tree.used_before, first_package));
    first_package = tree.used_before[first_package];
  }
  return first_package == 0;
}

LeavesDeeperThan build_tree(size_t unchanged_leaves, HuffmanTree* tree) {
  LeavesDeeperThan deeper_than = {static_cast<uint16_t>(tree->leaf_count)};
  if (tree->leaf_count <= 2) {
    tree->package_count = 0;
    return deeper_than;
  }
  merge_from(unchanged_leaves, tree);
  if (read_depths(*tree, &deeper_than)) return deeper_than;
  return package_merge(tree->leaves, tree->leaf_count, tree->maxbits);
}

void assign_lengths(const LeavesDeeperThan& deeper_than, HuffmanTree* tree) {
  const NodeKey flip = tie_mask(*tree);
  size_t leaf = tree->leaf_count;
  for (uint8_t depth = 1; leaf > 0; ++depth) {
    for (const size_t deeper = deeper_than[depth]; leaf > deeper; --leaf) {
      tree->lengths[(tree->leaves[leaf - 1] & SYMBOL_MASK) ^ flip] = depth;
    }
  }
}

}  // namespace

void limited_code_lengths(std::span<const uint32_t> counts, std::span<uint8_t> lengths,
                          HuffmanTree* tree) {
  assert(counts.size() <= LITLEN_SYMBOLS && lengths.size() == counts.size());
  if (const size_t change = next_change(counts, *tree, 0); change < counts.size()) {
    assign_lengths(build_tree(update_leaves(counts, change, tree), tree), tree);
  }
  std::copy_n(tree->lengths.begin(), lengths.size(), lengths.begin());
}

void canonical_codes_from_lengths(std::span<const uint8_t> lengths, std::span<uint16_t> codes) {
  std::array<unsigned, MAX_CODE_BITS + 1> bl_count{};
  for (const uint8_t length : lengths) ++bl_count[length];

  std::array<unsigned, MAX_CODE_BITS + 1> next_code{};
  for (unsigned bits = 2; bits <= MAX_CODE_BITS; ++bits) {
    next_code[bits] = (next_code[bits - 1] + bl_count[bits - 1]) << 1;
  }
  for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const uint8_t length = lengths[symbol];
    codes[symbol] = length == 0 ? 0 : static_cast<uint16_t>(next_code[length]++);
  }
}

}  // namespace vorlix
