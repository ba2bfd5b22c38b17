// Evening out the counts of neighbouring symbols, so that they get equal code lengths. The data
// then costs a little more, and the header, which codes runs of lengths, often a good deal less.
// Both functions take at most LITLEN_SYMBOLS counts, and never turn a count into zero.
#pragma once

#include <cstdint>
#include <span>

namespace vorlix {

// Averages each stretch of counts that stay near the mean of its first four.
void smooth_counts_for_rle(std::span<uint32_t> counts);

// Averages each stretch of counts that stay near its running mean; leaves small alphabets alone.
void smooth_counts_for_rle_brotli(std::span<uint32_t> counts);

}  // namespace vorlix
