// The parse breaks ties on the last bit of these costs. Every operation here, fused or not, is
// part of what makes the output reproducible.
#include "lz77_parsing/iteration_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace vorlix {
namespace {

// Two units in the last place below std::numbers::log2e, which would give other streams.
constexpr double BITS_PER_NAT = 1.442695040888963;

double log_of(uint64_t count) { return std::log(static_cast<double>(count)); }

uint64_t saturated_count(double value) {
  return value < 0x1p64 ? static_cast<uint64_t>(value) : std::numeric_limits<uint64_t>::max();
}

void blend_counts(std::span<const uint32_t> fresh, int stats_weight, std::span<uint64_t> counts) {
  const double fresh_weight = stats_weight * 0.01;
  const double last_weight = 1.5 - fresh_weight;
  for (size_t i = 0; i < counts.size(); ++i) {
    const double last = static_cast<double>(counts[i]) * last_weight;
    counts[i] = saturated_count(std::fma(static_cast<double>(fresh[i]), fresh_weight, last));
  }
}

}  // namespace

void symbol_costs_from_counts(std::span<const uint64_t> counts, std::span<double> costs) {
  const uint64_t total = std::accumulate(counts.begin(), counts.end(), uint64_t{0});
  const double rarest = log_of(total != 0 ? total : counts.size()) * BITS_PER_NAT;
  for (size_t i = 0; i < counts.size(); ++i) {
    const double cost =
        counts[i] <= 1 ? rarest : std::fma(-log_of(counts[i]), BITS_PER_NAT, rarest);
    // A symbol that is all there is may come out a rounding error below zero.
    costs[i] = cost < 0 && cost > -1e-14 ? 0 : cost;
  }
}

void iteration_stats_update_costs(IterationStats* stats) {
  stats->counts.litlen[END_OF_BLOCK] = 1;
  symbol_costs_from_counts(stats->counts.litlen, stats->costs.litlen);
  symbol_costs_from_counts(stats->counts.dist, stats->costs.dist);
}

IterationStats iteration_stats_from_tokens(const SymbolCounts& token_counts) {
  IterationStats stats;
  std::ranges::copy(token_counts.litlen, stats.counts.litlen.begin());
  std::ranges::copy(token_counts.dist, stats.counts.dist.begin());
  iteration_stats_update_costs(&stats);
  return stats;
}

IterationStats blend_stats(const SymbolCounts& token_counts, const IterationStats& last,
                           int stats_weight) {
  IterationStats stats = last;
  blend_counts(token_counts.litlen, stats_weight, stats.counts.litlen);
  blend_counts(token_counts.dist, stats_weight, stats.counts.dist);
  iteration_stats_update_costs(&stats);
  return stats;
}

}  // namespace vorlix
