#include "lz77_parsing/cost_model.h"

#include <algorithm>

namespace vorlix {
namespace {

// The first of the values from `first` to `last` that costs least.
template <typename Cost>
unsigned cheapest_of(unsigned first, unsigned last, Cost cost) {
  unsigned best = first;
  double best_cost = cost(first);
  for (unsigned value = first + 1; value <= last; ++value) {
    if (cost(value) < best_cost) {
      best = value;
      best_cost = cost(value);
    }
  }
  return best;
}

double cheapest_match_of(const CostModel& model, unsigned length, unsigned judged_at_length) {
  const unsigned symbol = cheapest_of(0, USED_DIST_SYMBOLS - 1, [&](unsigned candidate) {
    return match_cost(model, judged_at_length, candidate);
  });
  return match_cost(model, length, symbol);
}

// The length and the distance are each chosen with the other at its least. That finds the cheapest
// match unless rounding hides a difference, which the second search is too direct to miss.
void find_min_match_cost(CostModel* model) {
  const unsigned cheapest_at_dist_1 = cheapest_of(
      MIN_MATCH, MAX_MATCH, [&](unsigned length) { return match_cost(*model, length, 0); });
  model->min_match_cost = cheapest_match_of(*model, cheapest_at_dist_1, MIN_MATCH);

  const unsigned cheapest =
      cheapest_of(MIN_MATCH, MAX_MATCH, [&](unsigned length) { return model->length[length]; });
  model->min_match_cost_is_exact =
      model->min_match_cost == cheapest_match_of(*model, cheapest, cheapest);
}

SymbolCosts costs_of_code(const CodeLengths& lengths) {
  SymbolCosts costs;
  std::ranges::copy(lengths.litlen, costs.litlen.begin());
  std::ranges::copy(lengths.dist, costs.dist.begin());
  return costs;
}

}  // namespace

CostModel stats_cost(const SymbolCosts& costs) {
  CostModel model{};
  std::copy_n(costs.litlen.begin(), model.literal.size(), model.literal.begin());
  for (unsigned length = MIN_MATCH; length <= MAX_MATCH; ++length) {
    model.length[length] = LENGTH_EXTRA_BITS[length] + costs.litlen[LENGTH_SYMBOL[length]];
  }
  model.dist = costs.dist;
  find_min_match_cost(&model);
  return model;
}

const CostModel& fixed_tree_cost() {
  static const CostModel model = stats_cost(costs_of_code(FIXED_CODE_LENGTHS));
  return model;
}

}  // namespace vorlix
