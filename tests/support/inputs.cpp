/*
 * Builds byte strings with different kinds of redundancy, which mixture joins into one input.
 * Values are remainders of std::mt19937 output, whose sequence the standard fixes, while the
 * results of library distributions may differ between systems. Generators that add whole pieces
 * overshoot size and then cut back to it.
 */
#include "support/inputs.h"

#include <array>
#include <random>

namespace vorlix::test {

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

Bytes operator+(Bytes first, const Bytes& second) {
  for (const uint8_t byte : second) first.push_back(byte);
  return first;
}

Bytes noise(size_t size, unsigned alphabet, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = random() % alphabet;
  return bytes;
}

Bytes prose(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::array<Bytes, 500> words;
  for (Bytes& word : words) {
    word.resize(2 + random() % 8);
    for (uint8_t& letter : word) letter = 'a' + random() % 26;
    word.back() = ' ';
  }
  Bytes text;
  while (text.size() < size) {
    // Draws a prefix of the vocabulary first, then a word in it: choices 1 always gives words[0],
    // while words[499] needs choices 500.
    const size_t choices = 1 + random() % words.size();
    text = std::move(text) + words[random() % choices];
  }
  text.resize(size);
  return text;
}

Bytes runs(size_t size, unsigned longest) {
  constexpr std::array<uint8_t, 5> VALUES = {0x00, 0x20, 0x40, 0x80, 0xFF};
  std::mt19937 random(2);
  Bytes bytes;
  while (bytes.size() < size) {
    const uint8_t value = VALUES[random() % VALUES.size()];
    bytes.resize(bytes.size() + 1 + random() % longest, value);
  }
  bytes.resize(size);
  return bytes;
}

Bytes echoes(size_t size) {
  std::mt19937 random(3);
  Bytes bytes = noise(50);
  while (bytes.size() < size) {
    const size_t dist = 1 + random() % bytes.size();
    // The size is read anew for each byte, so the source moves along and a copy may overlap
    // itself: dist 1 repeats the last byte.
    for (size_t left = random() % 400; left > 0; --left)
      bytes.push_back(bytes[bytes.size() - dist]);
    for (size_t left = random() % 4; left > 0; --left) bytes.push_back(random() % 256);
  }
  bytes.resize(size);
  return bytes;
}

// Seed 2 gives the last prose a different vocabulary from the first.
Bytes mixture() {
  return prose(7000) + noise(3000) + runs(6000, 1200) + noise(2000, 4) + echoes(3000) +
         prose(4000, 2);
}

}  // namespace vorlix::test
