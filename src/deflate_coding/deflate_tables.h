// The alphabets of RFC 1951, sections 3.2.5 to 3.2.7.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace vorlix {

inline constexpr unsigned MIN_MATCH = 3;
inline constexpr unsigned MAX_MATCH = 258;
inline constexpr unsigned WINDOW_SIZE = 32768;
inline constexpr unsigned MAX_STORED_PIECE = 65535;
inline constexpr unsigned BLOCK_HEADER_BITS = 3;
inline constexpr unsigned MAX_CODE_BITS = 15;

inline constexpr unsigned END_OF_BLOCK = 256;
inline constexpr unsigned FIRST_LENGTH_SYMBOL = 257;
// The last two symbols of both alphabets take part in the fixed code but never occur.
inline constexpr unsigned LITLEN_SYMBOLS = 288;
inline constexpr unsigned DIST_SYMBOLS = 32;
inline constexpr unsigned USED_LITLEN_SYMBOLS = 286;
inline constexpr unsigned USED_DIST_SYMBOLS = 30;

// The values are those of a block header's BTYPE.
enum class BlockType { STORED = 0, FIXED = 1, DYNAMIC = 2 };

// One value for each symbol of the two alphabets.
template <typename T>
struct PerSymbol {
  std::array<T, LITLEN_SYMBOLS> litlen;
  std::array<T, DIST_SYMBOLS> dist;
  bool operator==(const PerSymbol&) const = default;
};
using SymbolCounts = PerSymbol<uint32_t>;  // A part is shorter than 2 GiB.
using CodeLengths = PerSymbol<uint8_t>;    // 0 for a symbol without a codeword.

template <typename T, size_t SIZE, typename Rule>
constexpr std::array<T, SIZE> tabulate(Rule rule) {
  std::array<T, SIZE> table{};
  for (unsigned i = 0; i < SIZE; ++i) table[i] = static_cast<T>(rule(i));
  return table;
}

constexpr unsigned floor_log2(unsigned value) {
  return 31 - static_cast<unsigned>(std::countl_zero(value));
}

// By match length; 0 below MIN_MATCH.
inline constexpr auto LENGTH_EXTRA_BITS = tabulate<uint8_t, MAX_MATCH + 1>([](unsigned length) {
  return length < 11 || length == MAX_MATCH ? 0 : floor_log2(length - MIN_MATCH) - 2;
});
inline constexpr auto LENGTH_EXTRA_VALUE = tabulate<uint8_t, MAX_MATCH + 1>(
    [](unsigned length) { return (length - MIN_MATCH) % (1U << LENGTH_EXTRA_BITS[length]); });
inline constexpr auto LENGTH_SYMBOL = tabulate<uint16_t, MAX_MATCH + 1>([](unsigned length) {
  if (length < MIN_MATCH) return 0U;
  if (length == MAX_MATCH) return USED_LITLEN_SYMBOLS - 1;
  const unsigned extra_bits = LENGTH_EXTRA_BITS[length];
  return FIRST_LENGTH_SYMBOL + 4 * extra_bits + ((length - MIN_MATCH) >> extra_bits);
});

// By length symbol less FIRST_LENGTH_SYMBOL.
inline constexpr auto LENGTH_SYMBOL_EXTRA_BITS =
    tabulate<uint8_t, USED_LITLEN_SYMBOLS - FIRST_LENGTH_SYMBOL>(
        [](unsigned i) { return i < 8 || i == 28 ? 0 : i / 4 - 1; });

// By distance symbol.
inline constexpr auto DIST_EXTRA_BITS = tabulate<uint8_t, USED_DIST_SYMBOLS>(
    [](unsigned symbol) { return symbol < 4 ? 0 : symbol / 2 - 1; });
inline constexpr auto DIST_SYMBOL_BASE = tabulate<uint16_t, USED_DIST_SYMBOLS>([](unsigned symbol) {
  return 1 + (symbol < 4 ? symbol : (2 + symbol % 2) << DIST_EXTRA_BITS[symbol]);
});

// For a distance of 1 to WINDOW_SIZE. Setting bit 1 spares distances 1 and 2 a branch.
constexpr unsigned dist_symbol(unsigned dist) {
  const unsigned extra_bits = floor_log2((dist - 1) | 2) - 1;
  return 2 * extra_bits + ((dist - 1) >> extra_bits);
}

inline constexpr std::array<uint8_t, 19> CODE_LENGTH_ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr CodeLengths fixed_code_lengths() {
  return {.litlen = tabulate<uint8_t, LITLEN_SYMBOLS>([](unsigned symbol) {
            if (symbol < 144 || symbol >= 280) return 8;
            return symbol < END_OF_BLOCK ? 9 : 7;
          }),
          .dist = tabulate<uint8_t, DIST_SYMBOLS>([](unsigned /*symbol*/) { return 5; })};
}
inline constexpr CodeLengths FIXED_CODE_LENGTHS = fixed_code_lengths();

}  // namespace vorlix
