// The matches of consecutive positions, packed for reading in order.
//
// What a parse needs at a position is the least distance for each length. That is a staircase, so
// only its corners are kept: each match that is longer than all nearer ones. Text has about two to
// a position, nearly all short, and so a short match's length is merely a bit in a mask.
#pragma once

#include <algorithm>
#include <span>

#include "lz77_parsing/parse.h"

namespace vorlix {

inline constexpr unsigned SHORT_LENGTHS = 8;
inline constexpr unsigned MAX_SHORT_MATCH = MIN_MATCH + SHORT_LENGTHS - 1;

// A position has a header word: the number of its long matches, above a byte whose bit i says that
// it has a short match of MIN_MATCH + i bytes. Its other words are the distances of the short
// matches, and then a length and a distance for each long one. The first long match is also listed
// cut short, if it is the nearest of that size.
inline constexpr size_t MAX_POSITION_WORDS = SHORT_LENGTHS + 2 * (MAX_MATCH - MAX_SHORT_MATCH);

// How far a reader may look past the last position's words.
inline constexpr size_t PAGE_PADDING_WORDS = SHORT_LENGTHS;

// A page is one array of words: the headers of all its positions, their words, and the padding.
using MatchPage = std::span<const uint16_t>;

// A table, because the oldest x86-64 processors have no instruction for it.
inline constexpr auto BITS_SET =
    tabulate<uint8_t, 256>([](unsigned mask) { return std::popcount(mask); });

struct MatchCursor {
  const uint16_t* header;
  const uint16_t* words;

  unsigned short_ends() const { return *header & 0xFFU; }
  unsigned long_count() const { return *header >> 8U; }
  const uint16_t* long_words() const { return words + BITS_SET[short_ends()]; }

  void advance() {
    words = long_words() + 2 * size_t{long_count()};
    ++header;
  }
};

// These call visit(shortest, longest, dist) for the lengths to which each match is the nearest.
template <typename Visit>
void for_each_short_match(MatchCursor cursor, Visit visit) {
  unsigned shortest = MIN_MATCH;
  for (unsigned ends = cursor.short_ends(); ends != 0; ends &= ends - 1) {
    const unsigned longest = MIN_MATCH + static_cast<unsigned>(std::countr_zero(ends));
    visit(shortest, longest, unsigned{*cursor.words++});
    shortest = longest + 1;
  }
}

// Returns the cursor of the next position.
template <typename Visit>
MatchCursor for_each_long_match(MatchCursor cursor, Visit visit) {
  const uint16_t* words = cursor.long_words();
  unsigned shortest = MAX_SHORT_MATCH + 1;
  for (unsigned left = cursor.long_count(); left > 0; --left, words += 2) {
    visit(shortest, unsigned{words[0]}, unsigned{words[1]});
    shortest = words[0] + 1U;
  }
  return {cursor.header + 1, words};
}

// The longest match of at most `limit` bytes, at its least distance; LITERAL if there is none.
inline Step longest_match(MatchCursor cursor, size_t limit) {
  const unsigned short_ends = cursor.short_ends();
  if (short_ends == 0 || limit < MIN_MATCH) return LITERAL;
  if (cursor.long_count() == 0 || limit <= MAX_SHORT_MATCH) {
    const size_t bit = std::min<size_t>(floor_log2(short_ends), limit - MIN_MATCH);
    return match_step(MIN_MATCH + bit, cursor.words[BITS_SET[short_ends % (1U << bit)]]);
  }
  const uint16_t* words = cursor.long_words();
  for (unsigned left = cursor.long_count(); left > 1 && words[0] < limit; --left) words += 2;
  return match_step(std::min<size_t>(words[0], limit), words[1]);
}

// Packs one position's matches, which must be offered in order of distance. One that is no longer
// than an earlier one is dropped.
struct MatchRecorder {
  uint16_t* words;
  size_t longest = MIN_MATCH - 1;
  unsigned length_bits = 0;
  unsigned long_count = 0;

  // Without a branch: whether a candidate is any good is a toss-up.
  void offer_short(size_t length, size_t dist) {
    const unsigned longer = length > longest ? 1 : 0;
    *words = static_cast<uint16_t>(dist);
    words += longer;
    length_bits |= longer << length;
    longest = std::max(longest, length);
  }

  void offer(size_t length, size_t dist) {
    offer_short(std::min<size_t>(length, MAX_SHORT_MATCH), dist);
    if (length <= longest) return;
    *words++ = static_cast<uint16_t>(length);
    *words++ = static_cast<uint16_t>(dist);
    ++long_count;
    longest = length;
  }

  uint16_t header() const {
    return static_cast<uint16_t>(long_count << 8 | length_bits >> MIN_MATCH);
  }
};

}  // namespace vorlix
