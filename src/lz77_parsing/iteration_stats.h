// Symbol statistics, and the cost in bits that they put on each symbol.
#pragma once

#include <span>

#include "deflate_coding/deflate_tables.h"

namespace vorlix {

using SymbolCosts = PerSymbol<double>;

struct IterationStats {
  PerSymbol<uint64_t> counts;  // Blending makes them grow, and a restore point may hold any.
  SymbolCosts costs;
};

// Each symbol's entropy. One that does not occur costs as if it had occurred once.
void symbol_costs_from_counts(std::span<const uint64_t> counts, std::span<double> costs);

// Also sets the count of the end of block to 1.
void iteration_stats_update_costs(IterationStats* stats);

IterationStats iteration_stats_from_tokens(const SymbolCounts& token_counts);

// The tokens' counts with a weight of `stats_weight` hundredths, and the last with the rest of 1.5.
IterationStats blend_stats(const SymbolCounts& token_counts, const IterationStats& last,
                           int stats_weight);

}  // namespace vorlix
