// Comparing input with input, a word at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlix {

static_assert(std::endian::native == std::endian::little);

template <typename Word>
Word load_word(const uint8_t* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// For two words that differ.
inline size_t equal_leading_bytes(uint64_t a, uint64_t b) {
  return static_cast<size_t>(std::countr_zero(a ^ b)) / 8;
}

// How many bytes `a` and `b` have in common, up to `limit`, given that they share `known`.
inline size_t match_length(const uint8_t* a, const uint8_t* b, size_t known, size_t limit) {
  size_t length = known;
  for (; length + 8 <= limit; length += 8) {
    const auto word_a = load_word<uint64_t>(a + length);
    const auto word_b = load_word<uint64_t>(b + length);
    if (word_a != word_b) return length + equal_leading_bytes(word_a, word_b);
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

// The end of the run of equal bytes that data[pos] is in, at most `end`.
inline size_t end_of_run(const uint8_t* data, size_t pos, size_t end) {
  return pos + 1 + match_length(data + pos, data + pos + 1, 0, end - pos - 1);
}

}  // namespace vorlix
