#include "front_end/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace vorlix {
namespace {

// By the length of a sequence: the first code point that needs it.
constexpr std::array<uint32_t, 5> FIRST_OF_LENGTH = {0, 0, 0x80, 0x800, 0x10000};
constexpr uint32_t FIRST_SURROGATE = 0xD800;
constexpr uint32_t LAST_SURROGATE = 0xDFFF;
constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;

// 0 for ASCII, 1 for a byte that continues a sequence, and else the length of the one it begins.
size_t leading_ones(char byte) {
  return static_cast<size_t>(std::countl_one(static_cast<uint8_t>(byte)));
}

// Of the character that the text begins with; 0 if that is ill-formed.
size_t sequence_length(std::string_view text) {
  const size_t length = leading_ones(text[0]);
  if (length == 0) return 1;
  if (length == 1 || length >= FIRST_OF_LENGTH.size() || length > text.size()) return 0;

  uint32_t code = static_cast<uint8_t>(text[0]) & (0x7FU >> length);
  for (const char byte : text.substr(1, length - 1)) {
    if (leading_ones(byte) != 1) return 0;
    code = code << 6 | (static_cast<uint8_t>(byte) & 0x3FU);
  }
  const bool surrogate = code >= FIRST_SURROGATE && code <= LAST_SURROGATE;
  return code >= FIRST_OF_LENGTH[length] && code <= LAST_CODE_POINT && !surrogate ? length : 0;
}

}  // namespace

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char byte) { return leading_ones(byte) == 0; });
}

bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = sequence_length(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace vorlix
