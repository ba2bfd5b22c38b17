/*
 * Stores literals and matches in parallel arrays, and counts the symbols of any range of them
 * quickly. Each push also updates running totals, kept once per chunk of as many tokens as the
 * alphabet has symbols, so the totals take about one counter per token. A histogram of a long
 * range is the difference of two prefixes, each read from one chunk and corrected token by token;
 * a short range, or a small shift of a known one, is simply walked.
 */
#include "deflate_coding/tokens.h"

#include <algorithm>
#include <span>

namespace vorlix {
namespace {

constexpr size_t LEAST_GROWTH = 16384;

// Counting literals under a symbol of their own saves an unpredictable branch for every token.
constexpr uint8_t NO_DIST_SYMBOL = DIST_SYMBOLS - 1;

// A shorter range is counted sooner token by token than from the chunks at its two ends.
constexpr size_t SHORTEST_CHUNKED_RANGE = 384;

// A chunk's counters cover every token from the start of the store to the chunk's latest one. The
// first token of a chunk carries the totals over from the chunk before, so tokens must be counted
// in order, without gaps.
template <size_t SYMBOLS>
void count_in_chunk(uint32_t* chunk_counts, size_t token, unsigned symbol) {
  uint32_t* chunk = chunk_counts + token / SYMBOLS * SYMBOLS;
  if (token == 0) {
    std::fill_n(chunk, SYMBOLS, 0);
  } else if (token % SYMBOLS == 0) {
    std::copy_n(chunk - SYMBOLS, SYMBOLS, chunk);
  }
  ++chunk[symbol];
}

// Counts tokens 0 to `last`, inclusive, by taking the chunk's totals and removing the tokens after
// `last`. With 288 symbols and `last` 300, the chunk covers tokens 288 to 575, so 301 to 575 are
// taken off, or fewer if the store ends sooner.
template <size_t SYMBOLS, typename Symbol>
void count_prefix(const uint32_t* chunk_counts, std::span<const Symbol> symbols, size_t last,
                  std::array<uint32_t, SYMBOLS>* counts) {
  const size_t chunk_start = last / SYMBOLS * SYMBOLS;
  const size_t chunk_end = std::min(chunk_start + SYMBOLS, symbols.size());
  std::copy_n(chunk_counts + chunk_start, SYMBOLS, counts->begin());
  for (size_t i = last + 1; i < chunk_end; ++i) --(*counts)[symbols[i]];
}

// Adds the tokens from `from` up to `to`, or takes away those from `to` up to `from`.
void count_by_walk(const Lz77Tokens& store, size_t from, size_t to, SymbolCounts* counts) {
  // Adding -1U wraps around, which subtracts one.
  const uint32_t change = from < to ? 1 : -1U;
  for (size_t i = std::min(from, to); i < std::max(from, to); ++i) {
    counts->litlen[store.litlen_symbols[i]] += change;
    counts->dist[store.dist_symbols[i]] += change;
  }
  // Literals were counted here too, and may have wrapped it below zero; callers expect real
  // distances only.
  counts->dist[NO_DIST_SYMBOL] = 0;
}

size_t distance_between(size_t a, size_t b) { return std::max(a, b) - std::min(a, b); }

void make_room(size_t added, Lz77Tokens* store) {
  if (store->count + added <= store->capacity) return;
  // Growing by at least a quarter keeps the number of reallocations low in a long series of
  // pushes.
  tokens_reserve(store->count + std::max({added, LEAST_GROWTH, store->count / 4}), store);
}

}  // namespace

Lz77Tokens tokens_init(const uint8_t* data) {
  Lz77Tokens store;
  store.data = data;
  return store;
}

void tokens_release(Lz77Tokens* store) { *store = tokens_init(store->data); }

void tokens_reserve(size_t capacity, Lz77Tokens* store) {
  resize_array(&store->litlens, capacity);
  resize_array(&store->dists, capacity);
  resize_array(&store->positions, capacity);
  resize_array(&store->litlen_symbols, capacity);
  resize_array(&store->dist_symbols, capacity);
  // The last chunk needs all its counters even if it holds a single token: 289 tokens fill two
  // chunks, or 576 counters, and 289 + 288 covers that.
  resize_array(&store->litlen_chunk_counts, capacity + LITLEN_SYMBOLS);
  resize_array(&store->dist_chunk_counts, capacity + DIST_SYMBOLS);
  store->capacity = capacity;
}

void tokens_push(uint16_t litlen, uint16_t dist, size_t pos, Lz77Tokens* store) {
  make_room(1, store);
  const size_t i = store->count++;
  // A `dist` of 0 marks a literal, whose byte is its own symbol. A match of length 258 at distance
  // 1 gets symbols 285 and 0.
  const uint16_t litlen_symbol = dist == 0 ? litlen : LENGTH_SYMBOL[litlen];
  const uint8_t distance_symbol =
      dist == 0 ? NO_DIST_SYMBOL : static_cast<uint8_t>(dist_symbol(dist));
  store->litlens[i] = litlen;
  store->dists[i] = dist;
  store->positions[i] = pos;
  store->litlen_symbols[i] = litlen_symbol;
  store->dist_symbols[i] = distance_symbol;
  count_in_chunk<LITLEN_SYMBOLS>(store->litlen_chunk_counts.get(), i, litlen_symbol);
  count_in_chunk<DIST_SYMBOLS>(store->dist_chunk_counts.get(), i, distance_symbol);
}

void tokens_append_all(const Lz77Tokens& source, Lz77Tokens* store) {
  make_room(source.count, store);
  for (size_t i = 0; i < source.count; ++i) {
    tokens_push(source.litlens[i], source.dists[i], source.positions[i], store);
  }
}

// The end is that of the last token: a match of length 10 at position 95 ends the span at 105.
ByteRange tokens_byte_span(const Lz77Tokens& store, TokenRange range) {
  if (range.size() == 0) return {0, 0};
  const size_t last = range.lend - 1;
  const size_t last_length = store.dists[last] == 0 ? 1 : store.litlens[last];
  return {store.positions[range.lstart], store.positions[last] + last_length};
}

SymbolCounts tokens_histogram_prefix(const Lz77Tokens& store, size_t last) {
  SymbolCounts counts;
  count_prefix(store.litlen_chunk_counts.get(),
               std::span<const uint16_t>(store.litlen_symbols.get(), store.count), last,
               &counts.litlen);
  count_prefix(store.dist_chunk_counts.get(),
               std::span<const uint8_t>(store.dist_symbols.get(), store.count), last, &counts.dist);
  counts.dist[NO_DIST_SYMBOL] = 0;
  return counts;
}

SymbolCounts tokens_histogram_range(const Lz77Tokens& store, TokenRange range) {
  // This also catches an empty range, for which `lend - 1` below could wrap.
  if (range.size() < SHORTEST_CHUNKED_RANGE) {
    SymbolCounts counts{};
    count_by_walk(store, range.lstart, range.lend, &counts);
    return counts;
  }
  SymbolCounts counts = tokens_histogram_prefix(store, range.lend - 1);
  // A prefix includes its last token, so the empty one before token 0 cannot be asked for.
  if (range.lstart > 0) {
    const SymbolCounts before = tokens_histogram_prefix(store, range.lstart - 1);
    for (size_t i = 0; i < LITLEN_SYMBOLS; ++i) counts.litlen[i] -= before.litlen[i];
    for (size_t i = 0; i < DIST_SYMBOLS; ++i) counts.dist[i] -= before.dist[i];
  }
  return counts;
}

// `counts` must hold the histogram of `from` on entry. Moving from 1000..2000 to 1010..2005 adds
// tokens 2000 to 2004 and takes away 1000 to 1009, 15 steps in all.
void tokens_histogram_move(const Lz77Tokens& store, TokenRange from, TokenRange to,
                           SymbolCounts* counts) {
  const size_t walk =
      distance_between(from.lstart, to.lstart) + distance_between(from.lend, to.lend);
  if (walk >= std::min(to.size(), SHORTEST_CHUNKED_RANGE)) {
    *counts = tokens_histogram_range(store, to);
    return;
  }
  count_by_walk(store, from.lend, to.lend, counts);
  // The arguments are swapped because a start that moves right loses tokens, while an end that
  // moves right gains them.
  count_by_walk(store, to.lstart, from.lstart, counts);
}

}  // namespace vorlix
