// The binary-tree match finder: the nearest match of every length at every position, in one sweep.
#pragma once

#include "lz77_parsing/match_page.h"

namespace vorlix {

struct MatchTree {
  // A position, shifted so that 0 lies outside every window and can stand for "none".
  using Stamp = uint32_t;
  struct Children {
    Stamp before;
    Stamp after;
  };

  const uint8_t* data;
  size_t end;          // No match reaches past it.
  size_t origin;       // The position whose stamp is WINDOW_SIZE.
  size_t next;         // The first position not entered yet.
  size_t run_end;      // Of the last run of equal bytes that was met.
  unsigned hash_bits;  // A small input keeps to the start of the tables, and to fewer pages.

  static constexpr unsigned MAX_HASH_BITS = 16;
  std::array<Stamp, 1U << MAX_HASH_BITS> roots;
  std::array<Children, WINDOW_SIZE> children;

  std::array<Stamp, 1U << MAX_HASH_BITS> triple_heads;
  std::array<Stamp, WINDOW_SIZE> triple_prev;

  // By byte and length: the last position at which that much of a run of the byte was left.
  std::array<std::array<Stamp, MAX_MATCH + 1>, 256> runs;
};

// For positions within `range`, which is shorter than 2 GiB. Matches may begin before it.
Owned<MatchTree> match_tree_alloc(const uint8_t* data, ByteRange range);

// The page lies in `buffer`. `positions` must not begin before the end of those of the last call.
MatchPage sweep_matches(MatchTree* tree, ByteRange positions, Vector<uint16_t>* buffer);

}  // namespace vorlix
