/*
 * Finds the longest earlier match by walking chains of window slots whose hashes agree.
 * longest_match_search first has the positions up to its own entered in order, then follows the
 * three-byte chain and may change to the one that also hashes run lengths. Both chains number
 * their slots alike, so the walk can change over in mid-course.
 */
#include "lz77_parsing/match_hash.h"

#include <algorithm>
#include <limits>

#include "lz77_parsing/match_length.h"

namespace vorlix {
namespace {

constexpr size_t LONGEST_COUNTED_RUN = std::numeric_limits<uint16_t>::max();

size_t slot_of(size_t pos) { return pos % WINDOW_SIZE; }

// Three shifts push a byte out of the hash again.
void shift_in(size_t pos, MatchHash* hash) {
  const unsigned byte = pos < hash->end ? hash->data[pos] : 0;
  hash->hash = ((hash->hash << 5) ^ byte) % HashChains::HASH_VALUES;
}

void link(size_t slot, unsigned value, HashChains* chains) {
  chains->slot_hash[slot] = static_cast<int16_t>(value);
  // The slot's own hash is already written, so a head left in this very slot a window ago passes
  // the test and links the slot to itself, which ends the chain. A head whose slot was reused
  // under another hash fails it.
  const int16_t head = chains->head[value];
  const bool live = head != HashChains::NONE &&
                    chains->slot_hash[static_cast<size_t>(head)] == chains->slot_hash[slot];
  chains->prev[slot] = live ? static_cast<uint16_t>(head) : static_cast<uint16_t>(slot);
  chains->head[value] = static_cast<int16_t>(slot);
}

void match_hash_reset(MatchHash* hash) {
  hash->by_bytes.head.fill(HashChains::NONE);
  hash->by_run.head.fill(HashChains::NONE);
  hash->same_run.fill(0);
}

void match_hash_prime(size_t pos, MatchHash* hash) {
  hash->next = pos;
  shift_in(pos, hash);
  shift_in(pos + 1, hash);
}

void match_hash_insert(MatchHash* hash) {
  const size_t pos = hash->next++;
  const size_t slot = slot_of(pos);
  shift_in(pos + 2, hash);
  link(slot, hash->hash, &hash->by_bytes);

  // If the position before had 7 equal bytes after it, this one has at least 6, so comparison
  // starts there. The maximum with 1 keeps 0 from wrapping.
  const size_t known_run = std::max<size_t>(hash->same_run[slot_of(pos - 1)], 1) - 1;
  const size_t run = match_length(hash->data + pos, hash->data + pos + 1, known_run,
                                  std::min(hash->end - pos - 1, LONGEST_COUNTED_RUN));
  hash->same_run[slot] = static_cast<uint16_t>(run);
  link(slot, static_cast<uint8_t>(run - 3) ^ hash->hash, &hash->by_run);
}

void insert_through(size_t pos, MatchHash* hash) {
  const size_t window_start = pos - std::min<size_t>(pos, WINDOW_SIZE);
  // This holds on the first call too, as `next` is 0. The reset then replaces the zeroed heads,
  // which would name slot 0, with NONE.
  if (hash->next <= window_start) {
    match_hash_reset(hash);
    match_hash_prime(window_start, hash);
  }
  while (hash->next <= pos) match_hash_insert(hash);
}

}  // namespace

Owned<MatchHash> match_hash_alloc(const uint8_t* data, size_t end) {
  Owned<MatchHash> hash = allocate_zeroed<MatchHash>();
  hash->data = data;
  hash->end = end;
  return hash;
}

Step longest_match_search(MatchHash* hash, size_t pos, size_t limit) {
  insert_through(pos, hash);
  limit = std::min(limit, hash->end - pos);
  const uint8_t* here = hash->data + pos;
  const size_t run = hash->same_run[slot_of(pos)];
  const int16_t run_hash = hash->by_run.slot_hash[slot_of(pos)];

  Step best = LITERAL;
  const HashChains* chains = &hash->by_bytes;
  for (size_t slot = slot_of(pos), dist = 0; best.length < limit;) {
    const size_t older = chains->prev[slot];
    // Slot numbers wrap: with 32768 slots, going from slot 5 to slot 32760 is a step back of 13.
    dist += slot_of(slot - older);
    if (older == slot || dist > MAX_DIST) break;
    slot = older;

    const uint8_t* there = here - dist;
    // Only a candidate that also agrees at this index can be longer than the best.
    if (there[best.length] == here[best.length]) {
      const size_t known =
          *there == *here ? std::min({run, size_t{hash->same_run[slot]}, limit}) : 0;
      const size_t length = match_length(here, there, known, limit);
      if (length > best.length) best = match_step(length, dist);
    }
    // To match beyond this run of equal bytes, a candidate needs a run of the very same length.
    if (run <= best.length && hash->by_run.slot_hash[slot] == run_hash) chains = &hash->by_run;
  }
  return best.length < MIN_MATCH ? LITERAL : best;
}

}  // namespace vorlix
