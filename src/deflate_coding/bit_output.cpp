/*
 * Appends bit fields to a growing byte array, topping up the last byte before adding new ones.
 */
#include "deflate_coding/bit_output.h"

#include <algorithm>
#include <cassert>

#include "deflate_coding/allocators.h"

namespace vorlix {

void emit_bits(uint64_t value, unsigned nbits, BitOutput output) {
  assert(nbits <= 56 && value >> nbits == 0);
  const unsigned used = *output.bit_pos;
  const unsigned spare = (8 - used) % 8;
  if (spare != 0) (*output.out)[*output.out_size - 1] |= static_cast<uint8_t>(value << used);

  // With 3 bits used, a 10-bit field puts 5 in the spare bits and 5 in one new byte, and bit_pos
  // becomes 5.
  const unsigned new_bytes = (nbits + 7 - spare) / 8;
  uint8_t* next = extend_growable(output.out, output.out_size, new_bytes);
  for (unsigned i = 0; i < new_bytes; ++i) next[i] = static_cast<uint8_t>(value >> (spare + 8 * i));
  *output.bit_pos = static_cast<uint8_t>((used + nbits) % 8);
}

// Unused high bits of the last byte stay zero as padding.
void emit_bytes(std::span<const uint8_t> bytes, BitOutput output) {
  *output.bit_pos = 0;
  std::ranges::copy(bytes, extend_growable(output.out, output.out_size, bytes.size()));
}

}  // namespace vorlix
