/*
 * Writes blocks into a bit sink and inflates them to see that the input returns. One token store
 * containing literals and matches of every length serves the tests of whole blocks, which vary the
 * block type, the starting bit and the coding mode. Sizes are checked too, against the stored
 * format and against the price that dynamic_code_lengths gives.
 */
#include "deflate_coding/block_writer.h"

#include <gtest/gtest.h>

#include "deflate_coding/dynamic_code.h"
#include "support/engine.h"
#include "support/inflate.h"

namespace vorlix::test {
namespace {

TEST(BlockWriter, CutsStoredBytesIntoPieces) {
  const struct {
    size_t size;
    size_t pieces;
  } cases[] = {{0, 1}, {65535, 1}, {65536, 2}};
  for (const auto& c : cases) {
    const Bytes input = noise(c.size);
    OutputBuffer sink;
    write_stored_blocks(true, input, sink.output());
    // A stored block has a 16-bit length, hence the cut after 65535 bytes. Its header takes five
    // bytes, and empty input still needs one block.
    EXPECT_EQ(sink.out_size, c.size + 5 * c.pieces);
    EXPECT_EQ(inflate_raw(sink.bytes()), input);
  }
}

// Every length, and both ends of every distance symbol.
Lz77Tokens tokens_of_every_kind(Bytes* input) {
  Lz77Tokens store = tokens_init(nullptr);
  *input = noise(WINDOW_SIZE, 200);
  // A full window of literals comes first, so that even the farthest distance points inside the
  // input.
  for (size_t pos = 0; pos < input->size(); ++pos) tokens_push((*input)[pos], 0, pos, &store);
  for (uint16_t length = MIN_MATCH; length <= MAX_MATCH; ++length) {
    // Lengths 2k and 2k + 1 share a symbol; the even one takes its nearest distance and the odd
    // one its farthest. Length 10 gives symbol 5 and distance 7, length 11 gives 7 + 1 = 8.
    const unsigned symbol = length / 2 % USED_DIST_SYMBOLS;
    const uint16_t dist =
        DIST_SYMBOL_BASE[symbol] + length % 2 * ((1 << DIST_EXTRA_BITS[symbol]) - 1);
    tokens_push(length, dist, input->size(), &store);
    // Goes byte by byte because a distance shorter than the length repeats bytes that this same
    // match has just added.
    for (unsigned i = 0; i < length; ++i) input->push_back((*input)[input->size() - dist]);
  }
  // Set last, since growing the vector may move its bytes. The caller must leave the input
  // unchanged while the store is in use.
  store.data = input->data();
  return store;
}

TEST(BlockWriter, WritesEveryTypeAtEveryBitPosition) {
  Bytes input;
  const Lz77Tokens store = tokens_of_every_kind(&input);
  for (const BlockType type : {BlockType::STORED, BlockType::FIXED, BlockType::DYNAMIC}) {
    // The leading block holds 0 to 15 tokens, which shifts the bit where the second one starts.
    for (size_t lead = 0; lead < 16; ++lead) {
      OutputBuffer sink;
      write_lz77_block(quiet_options(), BlockType::DYNAMIC, false, store, {0, lead}, sink.output());
      write_lz77_block(quiet_options(), type, true, store, {lead, store.count}, sink.output());
      EXPECT_EQ(inflate_raw(sink.bytes()), input);
    }
  }
}

TEST(BlockWriter, WritesAsManyBitsAsWerePricedInEveryMode) {
  Bytes input;
  const Lz77Tokens store = tokens_of_every_kind(&input);
  for (uint32_t mode = 0; mode <= MODE_BITS; ++mode) {
    DynamicCoder coder(mode);
    // No tokens, literals only, exactly one match, and everything.
    for (const size_t lend : {size_t{0}, size_t{300}, size_t{WINDOW_SIZE + 1}, store.count}) {
      OutputBuffer sink;
      write_lz77_block(quiet_options(mode), BlockType::DYNAMIC, true, store, {0, lend},
                       sink.output());
      const DynamicCode code =
          dynamic_code_lengths(tokens_histogram_range(store, {0, lend}), &coder);
      EXPECT_EQ(bits_in(sink), BLOCK_HEADER_BITS + code.bits);
      // Two distance codes are required even when the block has no match.
      EXPECT_GE(DIST_SYMBOLS - std::ranges::count(code.lengths.dist, 0), 2);
      EXPECT_TRUE(inflate_raw(sink.bytes()));
    }
  }
}

}  // namespace
}  // namespace vorlix::test
