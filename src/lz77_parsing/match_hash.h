// The hash-chain match finder. Entering a position is cheap and searching is dear, which suits a
// greedy parse: it searches only where a token begins. To search everywhere, use MatchTree.
#pragma once

#include "lz77_parsing/parse.h"

namespace vorlix {

// Window slots (positions modulo WINDOW_SIZE), linked from the newest to older ones of equal hash.
struct HashChains {
  static constexpr unsigned HASH_VALUES = 1U << 15;
  static constexpr int16_t NONE = -1;

  std::array<int16_t, HASH_VALUES> head;
  std::array<uint16_t, WINDOW_SIZE> prev;      // A slot that names itself ends its chain.
  std::array<int16_t, WINDOW_SIZE> slot_hash;  // Tells a live head from an overwritten one.
};

struct MatchHash {
  const uint8_t* data;
  size_t end;   // No match reaches past it.
  size_t next;  // The first position not entered yet.
  unsigned hash;

  HashChains by_bytes;  // On the next three bytes.
  HashChains by_run;    // On those and `same_run`.
  // How many of the bytes after a slot's own are equal to it.
  std::array<uint16_t, WINDOW_SIZE> same_run;
};

Owned<MatchHash> match_hash_alloc(const uint8_t* data, size_t end);

// The longest match at `pos` of at most `limit` bytes, at its least distance; LITERAL if there is
// none. `pos` is below the end, and may not go back from one call to the next.
Step longest_match_search(MatchHash* hash, size_t pos, size_t limit);

}  // namespace vorlix
