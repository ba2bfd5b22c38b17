// The random numbers that shake an iterated parse out of a stall.
#pragma once

#include <atomic>
#include <span>

#include "deflate_coding/allocators.h"
#include "vorlix.h"

namespace vorlix {

inline constexpr uint32_t CMWC_TABLE_SIZE = 4096;

// The table index of the last CMWC draw, by any generator on any thread.
extern std::atomic<uint32_t> g_cmwc_index;

struct RandomState {
  // A pair of multiply-with-carry generators.
  uint32_t w;
  uint32_t z;

  // A complementary-multiply-with-carry generator, used instead if it has a table.
  Vector<uint32_t> cmwc_table;
  uint32_t cmwc_carry;

  uint32_t random_modulo;
};

RandomState random_state_init(const CompressionOptions& options);
uint32_t random_next(RandomState* state);

// Replaces about one count in `random_modulo` by another of them.
void randomize_counts(RandomState* state, std::span<uint64_t> counts);

}  // namespace vorlix
