// Packing bits into the output, from the least significant bit of each byte upwards.
#pragma once

#include <cstdint>
#include <span>

namespace vorlix {

// The three output arguments of the public interface.
struct BitOutput {
  uint8_t* bit_pos;  // Bits in use in the last byte; 0 if the next bit opens a new one.
  uint8_t** out;     // Grown by extend_growable.
  uint64_t* out_size;
};

// Appends a field of at most 56 bits, least significant first. `value` has no higher bit set.
void emit_bits(uint64_t value, unsigned nbits, BitOutput output);

inline void emit_bit(bool bit, BitOutput output) { emit_bits(bit ? 1 : 0, 1, output); }

// Appends whole bytes, beginning at the next byte boundary.
void emit_bytes(std::span<const uint8_t> bytes, BitOutput output);

// A Huffman codeword as the field that emit_bits takes. Codewords go most significant bit first.
constexpr uint16_t codeword_as_field(unsigned code, unsigned nbits) {
  unsigned field = 0;
  for (unsigned i = 0; i < nbits; ++i) field = (field << 1) | ((code >> i) & 1);
  return static_cast<uint16_t>(field);
}

inline void emit_code(unsigned code, unsigned nbits, BitOutput output) {
  emit_bits(codeword_as_field(code, nbits), nbits, output);
}

}  // namespace vorlix
