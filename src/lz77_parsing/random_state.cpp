/*
 * Draws 32-bit numbers and uses them to overwrite some counts with others from the same span. A
 * state given a table at setup draws from that, otherwise from w and z. The table and carry belong
 * to one state but the index is shared, so draws elsewhere change which entries a state gets.
 */
#include "lz77_parsing/random_state.h"

#include "deflate_coding/options.h"

namespace vorlix {

// A draw adds one before use, so the first takes 4095 + 1 = 4096, which is entry 0.
std::atomic<uint32_t> g_cmwc_index = CMWC_TABLE_SIZE - 1;

namespace {

Vector<uint32_t> seeded_cmwc_table(uint32_t seed) {
  constexpr uint32_t GOLDEN_RATIO = 0x9E3779B9;
  Vector<uint32_t> table(CMWC_TABLE_SIZE);
  for (uint32_t i = 0; i < CMWC_TABLE_SIZE; ++i) {
    table[i] = i < 3 ? seed + i * GOLDEN_RATIO : table[i - 3] ^ table[i - 2] ^ GOLDEN_RATIO ^ i;
  }
  return table;
}

uint32_t next_cmwc(RandomState* state) {
  // The index may wrap: the table's size divides 2^32.
  const uint32_t index = g_cmwc_index.fetch_add(1, std::memory_order_relaxed) + 1;
  uint32_t& entry = state->cmwc_table[index % CMWC_TABLE_SIZE];
  const uint64_t product = uint64_t{18782} * entry + state->cmwc_carry;
  state->cmwc_carry = static_cast<uint32_t>(product >> 32);
  // This reduces modulo 2^32 - 1, hence high half plus low. A sum below the carry has wrapped, and
  // taking out one modulus then raises both by 1.
  uint32_t sum = static_cast<uint32_t>(product) + state->cmwc_carry;
  if (sum < state->cmwc_carry) {
    ++sum;
    ++state->cmwc_carry;
  }
  return entry = 0xFFFFFFFE - sum;
}

}  // namespace

RandomState random_state_init(const CompressionOptions& options) {
  RandomState state = {.w = options.random_seeds >> 16,
                       .z = options.random_seeds & 0xFFFF,
                       .cmwc_table = {},
                       .cmwc_carry = 362436,
                       .random_modulo = static_cast<uint32_t>(options.random_modulo)};
  if (has_mode(options, MODE_CMWC)) state.cmwc_table = seeded_cmwc_table(state.w + state.z);
  return state;
}

uint32_t random_next(RandomState* state) {
  if (!state->cmwc_table.empty()) return next_cmwc(state);
  state->z = 36969 * (state->z & 0xFFFF) + (state->z >> 16);
  state->w = 18000 * (state->w & 0xFFFF) + (state->w >> 16);
  return (state->z << 16) + state->w;
}

void randomize_counts(RandomState* state, std::span<uint64_t> counts) {
  // Works in place, so the count copied may itself have been replaced earlier in the loop.
  for (uint64_t& count : counts) {
    if ((random_next(state) >> 4) % state->random_modulo == 0) {
      count = counts[random_next(state) % counts.size()];
    }
  }
}

}  // namespace vorlix
