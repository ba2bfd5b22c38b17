/*
 * Compares limited_code_lengths with lengths worked out by hand and with a slow, plain
 * package-merge. Both sides take a limit on the code length and a direction that settles ties
 * between equal counts. The random test keeps one HuffmanTree through many rounds, so anything the
 * tree retains from earlier counts must not affect the result.
 */
#include "deflate_coding/code_lengths.h"

#include <gtest/gtest.h>

#include <random>

namespace vorlix::test {
namespace {

using Counts = std::vector<uint32_t>;
using Lengths = std::vector<uint8_t>;

Lengths lengths_for(const Counts& counts, HuffmanTree* tree) {
  Lengths lengths(counts.size());
  limited_code_lengths(counts, lengths, tree);
  return lengths;
}

// Package-merge by the book: every item carries its leaves, and a package goes before an equal
// leaf.
Lengths textbook_lengths(const Counts& counts, unsigned maxbits, bool reversed) {
  struct Item {
    // The sum of the counts of the leaves inside; the sort looks at nothing else.
    uint64_t weight;
    std::vector<size_t> symbols;
  };
  std::vector<Item> leaves;
  for (size_t i = 0; i < counts.size(); ++i) {
    // Ties keep their insertion order in the stable sort, so entering the leaves backwards is all
    // it takes to reverse them.
    const size_t symbol = reversed ? counts.size() - 1 - i : i;
    if (counts[symbol] != 0) leaves.push_back({counts[symbol], {symbol}});
  }
  std::vector<Item> packages;
  for (unsigned level = 0; level < maxbits; ++level) {
    std::vector<Item> items = std::move(packages);
    items.insert(items.end(), leaves.begin(), leaves.end());
    std::ranges::stable_sort(items, {}, &Item::weight);
    packages = {};
    // An odd item at the end, the heaviest, finds no partner and is dropped for this level.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      packages.push_back({items[i].weight + items[i + 1].weight, items[i].symbols});
      std::ranges::copy(items[i + 1].symbols, std::back_inserter(packages.back().symbols));
    }
  }
  Lengths lengths(counts.size());
  // A lone symbol never gets into a package, yet still needs a code of one bit.
  if (leaves.size() == 1) lengths[leaves[0].symbols[0]] = 1;
  // Of n leaves, the n - 1 lightest packages count, and a symbol's length is how often it occurs
  // in them. For counts {1, 1, 1} these are {a, b} and {c, a, b}, which gives 2, 2 and 1. The
  // limit must leave room for all used symbols, as 2 bits do for 4.
  for (size_t i = 0; i + 1 < leaves.size(); ++i) {
    for (const size_t symbol : packages[i].symbols) ++lengths[symbol];
  }
  return lengths;
}

TEST(CodeLengths, MatchWorkedExamples) {
  const struct {
    Counts counts;
    unsigned maxbits;
    bool reversed;
    Lengths lengths;
  } cases[] = {
      {{0, 0, 0}, 15, false, {0, 0, 0}},
      {{0, 9, 0}, 15, false, {0, 1, 0}},
      {{1, 0, 500}, 15, false, {1, 0, 1}},
      {{1, 1, 1}, 15, false, {2, 2, 1}},
      {{1, 1, 1}, 15, true, {1, 2, 2}},
      {{2, 1, 1, 2}, 15, false, {2, 3, 3, 1}},
      {{2, 1, 1, 2}, 15, true, {1, 3, 3, 2}},
      {{1, 2, 4, 8, 16, 32, 64, 128}, 15, false, {7, 7, 6, 5, 4, 3, 2, 1}},
      {{1, 2, 4, 8, 16, 32, 64, 128}, 4, false, {4, 4, 4, 4, 4, 4, 3, 1}},
      {{1, 2, 4, 8, 16, 32, 64, 128}, 3, false, {3, 3, 3, 3, 3, 3, 3, 3}},
      {{2147483647, 1, 2, 3, 5}, 15, false, {1, 4, 4, 3, 2}},
  };
  for (const auto& c : cases) {
    // Eight counts that double need 7 bits when there is room; a limit of 3 leaves exactly eight
    // codes, so all get 3.
    HuffmanTree tree(c.maxbits, c.reversed);
    EXPECT_EQ(lengths_for(c.counts, &tree), c.lengths);
  }
}

// One tree follows counts that drift, jump and die out, flat ones and ones too steep for the limit.
TEST(CodeLengths, ReusedTreeAgreesWithTextbookPackageMerge) {
  const struct {
    size_t symbols;
    unsigned maxbits;
    unsigned count_bits;
  } cases[] = {{4, 2, 3}, {19, 7, 9}, {32, 15, 2}, {32, 15, 28}, {288, 15, 3}, {288, 15, 20}};
  std::mt19937 random(1);
  for (const auto& c : cases) {
    for (const bool reversed : {false, true}) {
      HuffmanTree tree(c.maxbits, reversed);
      Counts counts(c.symbols);
      for (size_t round = 0; round < 20000 / (c.symbols + 20); ++round) {
        // Each ninth round makes as many changes as there are symbols. The others make none to
        // three, so the tree also meets counts it has just seen.
        for (size_t changes = round % 9 == 0 ? c.symbols : random() % 4; changes > 0; --changes) {
          uint32_t& count = counts[random() % c.symbols];
          // The bound is a power of two from 2 up to 2^count_bits, which favours small counts and
          // lets a redrawn one fall to zero.
          const uint32_t range = 2U << random() % c.count_bits;
          count = random() % 2 == 0 ? count + 1 : random() % range;
        }
        ASSERT_EQ(lengths_for(counts, &tree), textbook_lengths(counts, c.maxbits, reversed))
            << testing::PrintToString(counts);
      }
    }
  }
}

}  // namespace
}  // namespace vorlix::test
