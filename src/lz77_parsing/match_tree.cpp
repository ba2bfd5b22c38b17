// The window's positions are kept in binary search trees, ordered by the bytes that follow them.
// Each new position becomes the root of its tree, so every node is newer than those below it. The
// search path of a new position then holds, nearest first, the nearest match of every length: any
// node that sorts between the position and such a match would match as well, so none is newer.
//
// Trees are shallow when there are many, so a position's tree is chosen by a hash of its stem:
// its first four bytes, or the run of equal bytes that it is in and the byte that ends the run.
// Matches that cover the stem are all in that tree. Shorter ones have simpler sources: a hash chain
// for three bytes, and a table of the latest runs. Without the latter, a search inside a run would
// pass a node for every length of run.
//
// There is no depth limit. The worst input is a table of counters that repeats within the window.
#include "lz77_parsing/match_tree.h"

#include <compare>
#include <utility>

#include "lz77_parsing/match_length.h"

namespace vorlix {
namespace {

using Stamp = MatchTree::Stamp;

struct Position {
  const uint8_t* bytes;
  Stamp stamp;
  size_t limit;  // On the length of its matches.

  size_t dist_to(Stamp older) const { return stamp - older; }
};

uint32_t hash_of(const MatchTree& tree, uint32_t key) {
  return (key * 0x9E3779B1U) >> (32 - tree.hash_bits);
}

uint32_t first_three(const uint8_t* bytes) {
  return load_word<uint16_t>(bytes) | uint32_t{bytes[2]} << 16;
}

void prefetch_heads(const MatchTree& tree, const uint8_t* bytes) {
  const auto stem = load_word<uint32_t>(bytes);
  __builtin_prefetch(&tree.roots[hash_of(tree, stem)]);
  __builtin_prefetch(&tree.triple_heads[hash_of(tree, stem & 0xFFFFFF)]);
}

void find_nearest_triple(MatchTree* tree, Position here, uint32_t triple, MatchRecorder* found) {
  Stamp older = std::exchange(tree->triple_heads[hash_of(*tree, triple)], here.stamp);
  tree->triple_prev[here.stamp % WINDOW_SIZE] = older;
  for (; here.dist_to(older) <= MAX_DIST; older = tree->triple_prev[older % WINDOW_SIZE]) {
    if (first_three(here.bytes - here.dist_to(older)) == triple) {
      found->offer_short(MIN_MATCH, here.dist_to(older));
      return;
    }
  }
}

void find_nearest_runs(MatchTree* tree, Position here, size_t run, MatchRecorder* found) {
  auto& latest = tree->runs[*here.bytes];
  if (here.bytes != tree->data && here.bytes[-1] == *here.bytes) {
    found->offer(run, 1);
  } else {
    for (size_t length = MIN_MATCH; length <= run; ++length) {
      if (here.dist_to(latest[length]) > MAX_DIST) break;
      found->offer(length, here.dist_to(latest[length]));
    }
  }
  latest[run] = here.stamp;
}

// Offers the match with an earlier position, and says how that sorts against this one.
std::strong_ordering compare(Position here, const uint8_t* there, MatchRecorder* found) {
  const auto dist = static_cast<size_t>(here.bytes - there);
  const size_t first_word = here.limit >= 8 ? 8 : 0;
  if (first_word != 0) {
    const auto ours = load_word<uint64_t>(here.bytes);
    const auto theirs = load_word<uint64_t>(there);
    if (ours != theirs) {
      found->offer_short(equal_leading_bytes(ours, theirs), dist);
      return __builtin_bswap64(theirs) <=> __builtin_bswap64(ours);
    }
  }
  const size_t length = match_length(here.bytes, there, first_word, here.limit);
  found->offer(length, dist);
  return length == here.limit ? std::strong_ordering::equal : there[length] <=> here.bytes[length];
}

// Splits the tree along the search path, and hangs the two halves under the new root.
void insert_as_root(MatchTree* tree, Position here, uint32_t stem, MatchRecorder* found) {
  Stamp node = std::exchange(tree->roots[hash_of(*tree, stem)], here.stamp);
  MatchTree::Children& root = tree->children[here.stamp % WINDOW_SIZE];
  Stamp* open_before = &root.before;
  Stamp* open_after = &root.after;

  while (here.dist_to(node) <= MAX_DIST) {
    const uint8_t* there = here.bytes - here.dist_to(node);
    MatchTree::Children& children = tree->children[node % WINDOW_SIZE];
    const auto order = compare(here, there, found);
    if (std::is_eq(order)) {
      // No later search could prefer this node to the new one, which takes over its children.
      *open_before = children.before;
      *open_after = children.after;
      return;
    }
    if (std::is_lt(order)) {
      *std::exchange(open_before, &children.after) = node;
      node = children.after;
    } else {
      *std::exchange(open_after, &children.before) = node;
      node = children.before;
    }
  }
  *open_before = *open_after = 0;
}

void enter_position(MatchTree* tree, size_t pos, MatchRecorder* found) {
  const Position here = {.bytes = tree->data + pos,
                         .stamp = static_cast<Stamp>(pos - tree->origin + WINDOW_SIZE),
                         .limit = std::min<size_t>(tree->end - pos, MAX_MATCH)};
  if (here.limit < MIN_MATCH) return;
  if (here.limit >= 8) prefetch_heads(*tree, here.bytes + 4);

  const uint32_t triple = first_three(here.bytes);
  size_t stem_length = MIN_MATCH + 1;
  uint32_t stem = triple;
  if (triple == *here.bytes * 0x010101U) {
    if (tree->run_end <= pos) tree->run_end = end_of_run(tree->data, pos, tree->end);
    const size_t run = std::min(tree->run_end - pos, here.limit);
    find_nearest_runs(tree, here, run, found);
    stem_length = run + 1;
    stem ^= static_cast<uint32_t>(run) << 8;
  } else {
    find_nearest_triple(tree, here, triple, found);
  }
  if (stem_length > here.limit) return;
  insert_as_root(tree, here, stem | uint32_t{here.bytes[stem_length - 1]} << 24, found);
}

// Whatever the tree holds from before a gap has left the window by the time it is refilled.
void fill_window_before(MatchTree* tree, size_t start) {
  std::array<uint16_t, MAX_POSITION_WORDS + 1> unwanted;
  const size_t window_start = start - std::min<size_t>(start, MAX_DIST);
  for (size_t pos = std::max(tree->next, window_start); pos < start; ++pos) {
    MatchRecorder found = {.words = unwanted.data()};
    enter_position(tree, pos, &found);
  }
}

}  // namespace

Owned<MatchTree> match_tree_alloc(const uint8_t* data, ByteRange range) {
  Owned<MatchTree> tree = allocate_zeroed<MatchTree>();
  tree->data = data;
  tree->end = range.end;
  tree->origin = range.start - std::min<size_t>(range.start, MAX_DIST);
  const auto positions = static_cast<unsigned>(range.end - tree->origin);
  tree->hash_bits = std::min(floor_log2(positions | 1) + 1, MatchTree::MAX_HASH_BITS);
  return tree;
}

[[gnu::flatten]] MatchPage sweep_matches(MatchTree* tree, ByteRange positions,
                                         Vector<uint16_t>* buffer) {
  constexpr size_t HEADROOM = MAX_POSITION_WORDS + PAGE_PADDING_WORDS;
  fill_window_before(tree, positions.start);
  size_t used = positions.size();
  for (size_t i = 0; i < positions.size(); ++i) {
    if (used + HEADROOM > buffer->size()) buffer->resize(2 * (used + HEADROOM));
    MatchRecorder found = {.words = buffer->data() + used};
    enter_position(tree, positions.start + i, &found);
    (*buffer)[i] = found.header();
    used = static_cast<size_t>(found.words - buffer->data());
  }
  tree->next = positions.end;
  return {buffer->data(), used + PAGE_PADDING_WORDS};
}

}  // namespace vorlix
