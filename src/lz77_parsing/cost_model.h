// What each step of a parse costs, in bits, tabled for one optimal pass.
#pragma once

#include "lz77_parsing/iteration_stats.h"

namespace vorlix {

// How far past the last length, or the last cell, a vector may reach.
inline constexpr size_t VECTOR_OVERREACH = 8;

// Dearer than any path: adding a step's cost to it changes nothing.
inline constexpr double UNREACHED_COST = std::bit_cast<double>(uint64_t{0x4545454545454545});

struct CostModel {
  std::array<double, 256> literal;
  std::array<double, MAX_MATCH + 1 + VECTOR_OVERREACH> length;  // With the extra bits.
  std::array<double, DIST_SYMBOLS> dist;                        // By symbol; without them.

  // A match is not tried on a cell that is within this of its source already. Rounding can leave
  // it a hair above the cheapest match; only then does that test change any result.
  double min_match_cost;
  bool min_match_cost_is_exact;
};

// Keep this order of additions: the parse breaks ties on the last bit of the sum.
inline double match_cost(const CostModel& model, unsigned length, unsigned dist_symbol) {
  return (model.length[length] + model.dist[dist_symbol]) + DIST_EXTRA_BITS[dist_symbol];
}

CostModel stats_cost(const SymbolCosts& costs);
const CostModel& fixed_tree_cost();

}  // namespace vorlix
