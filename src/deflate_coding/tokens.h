// The token store: an LZ77 parse with running symbol counts, so that the splitter can price any
// range of it in constant time.
#pragma once

#include "deflate_coding/allocators.h"
#include "deflate_coding/deflate_tables.h"

namespace vorlix {

// Half-open offsets into the input.
struct ByteRange {
  size_t start;
  size_t end;
  size_t size() const { return end - start; }
};

// Half-open indices into a token store.
struct TokenRange {
  size_t lstart;
  size_t lend;
  size_t size() const { return lend - lstart; }
  bool operator==(const TokenRange&) const = default;
};

struct Lz77Tokens {
  const uint8_t* data = nullptr;  // The input that `positions` index; not owned.
  size_t count = 0;
  size_t capacity = 0;

  Owned<uint16_t[]> litlens;  // The byte of a literal, the length of a match.
  Owned<uint16_t[]> dists;    // 0 for a literal.
  Owned<size_t[]> positions;
  Owned<uint16_t[]> litlen_symbols;
  Owned<uint8_t[]> dist_symbols;  // For a literal, one that Deflate never uses.

  // An alphabet of n symbols has a chunk of n counters for every n tokens. A chunk counts all the
  // tokens from the store's first to its own last.
  Owned<uint32_t[]> litlen_chunk_counts;
  Owned<uint32_t[]> dist_chunk_counts;
};

Lz77Tokens tokens_init(const uint8_t* data);

// Gives the memory back now; the store is empty afterwards.
void tokens_release(Lz77Tokens* store);

void tokens_reserve(size_t capacity, Lz77Tokens* store);
void tokens_push(uint16_t litlen, uint16_t dist, size_t pos, Lz77Tokens* store);
void tokens_append_all(const Lz77Tokens& source, Lz77Tokens* store);

inline TokenRange all_tokens(const Lz77Tokens& store) { return {0, store.count}; }

// The input bytes that the tokens stand for; {0, 0} if there are none.
ByteRange tokens_byte_span(const Lz77Tokens& store, TokenRange range);

// Neither counts the end of block. The first covers the tokens up to and including `last`.
SymbolCounts tokens_histogram_prefix(const Lz77Tokens& store, size_t last);
SymbolCounts tokens_histogram_range(const Lz77Tokens& store, TokenRange range);

// Turns the counts of one range into those of another, which is quick if the two are much alike.
void tokens_histogram_move(const Lz77Tokens& store, TokenRange from, TokenRange to,
                           SymbolCounts* counts);

}  // namespace vorlix
