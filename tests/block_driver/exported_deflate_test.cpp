/*
 * Compresses whole inputs and judges the streams that come out. The tests start from
 * quiet_options, alter a few settings and pass the result to compress, whose streams are then
 * inflated, matched against pinned sizes and CRCs, or compared with streams made under other
 * settings. Block starts reported beside the stream show where it was divided. The last test also
 * calls VorlixDeflatePart directly, with an output buffer whose position and size it passes by
 * address.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "block_driver/master_block_size.h"
#include "lz77_parsing/random_state.h"
#include "support/engine.h"
#include "support/inflate.h"

namespace vorlix::test {
namespace {

using Options = CompressionOptions;

// A change that moves one of these changes users' files. They rely on the last bit of glibc's log.
TEST(Deflate, StreamsArePinned) {
  const Bytes mixed = mixture();
  const Bytes small = prose(1500) + noise(800, 6) + echoes(700);
  const auto as_is = [](Options*) {};
  const struct {
    Bytes input;
    uint32_t mode_flags;
    // A plain function pointer, so the lambdas in the rows cannot capture anything.
    void (*adjust)(Options*);
    // Size and CRC are those of the compressed stream. The 70000 bytes of noise become 70010,
    // which is what two stored blocks with five bytes of header each would take, since one block
    // holds at most 65535 bytes.
    size_t size;
    uint32_t crc;
  } cases[] = {
      {bytes_of("x"), 0, as_is, 3, 0x2A6C6B93},
      {noise(70000), 0, as_is, 70010, 0xC8F5CEC8},
      {Bytes(250000), 0, as_is, 289, 0x16034C27},
      {prose(120000), 0, as_is, 36316, 0xCFC05473},
      {runs(40000, 700), 0, as_is, 218, 0x7B1047BD},
      {mixed, 0, as_is, 8146, 0x8D9F6E86},
      {mixed, MODE_LAZY, as_is, 8124, 0x66DDBBB2},
      {mixed, MODE_OHH, as_is, 8137, 0x083DDF66},
      {mixed, MODE_RC, as_is, 8147, 0xD4F4484D},
      {mixed, MODE_BROTLI, as_is, 8145, 0x35EE583D},
      {mixed, MODE_ALL, as_is, 8144, 0xAA94907D},
      {mixed, MODE_LAZY | MODE_NO_SPLIT_LAST, as_is, 8130, 0xCD4C2E76},
      {mixed, MODE_SLOW_FIX, as_is, 8147, 0xA5CF4124},
      {mixed, MODE_MAX_REC, [](Options* o) { o->split_probe_count = 200; }, 8145, 0x42FB1CBC},
      {mixed, 0, [](Options* o) { o->recompress_passes = 3; }, 8145, 0xC1A5DCC7},
      {mixed, 0, [](Options* o) { o->block_splitting = 0; }, 9174, 0x8089BA5A},
      {mixed, 0, [](Options* o) { o->iterations = 60, o->stats_weight = 40; }, 8140, 0x9DD20374},
      {mixed, MODE_CMWC, [](Options* o) { o->iterations = 60; }, 8120, 0x443E562A},
      {mixed, MODE_TEST_REC, [](Options* o) { o->testrec_mui = 2, o->byte_search_threshold = 50; },
       8158, 0x9666D0E7},
      {mixed, MODE_TEST_REC | MODE_MAX_REC, [](Options* o) { o->threads = 3, o->max_blocks = 2; },
       8887, 0x162A780E},
      {small, MODE_CMWC,
       [](Options* o) { o->slowdyn_mui = 8, o->byte_search_threshold = 0, o->max_blocks = 2; },
       1158, 0xCBB3B86E},
  };
  for (const auto& c : cases) {
    // The loop variable refers into the array, so subtracting the array's start gives the row
    // number.
    SCOPED_TRACE(testing::Message() << "row " << &c - cases);
    Options options = quiet_options(c.mode_flags);
    c.adjust(&options);
    // This index is global and outlives a call. Setting it before each row keeps the draws of
    // earlier rows from shifting where this one begins.
    g_cmwc_index = CMWC_TABLE_SIZE - 1;
    const Bytes stream = compress(c.input, options).stream;
    // Inflating as well as comparing pins tells a stream that merely changed from one that no
    // longer decodes.
    EXPECT_EQ(inflate_raw(stream), c.input);
    EXPECT_EQ(stream.size(), c.size);
    EXPECT_EQ(crc32(0, stream.data(), stream.size()), c.crc);
  }
}

TEST(Deflate, ThreadsLeaveNoTraceInTheStream) {
  const Bytes input = mixture();
  for (const uint32_t mode_flags : {0U, MODE_ALL}) {
    const Bytes expected = compress(input, quiet_options(mode_flags, 0)).stream;
    for (const uint32_t threads : {1U, 8U, UINT32_MAX}) {
      EXPECT_EQ(compress(input, quiet_options(mode_flags, threads)).stream, expected);
    }
  }
}

TEST(Deflate, EveryBlockTypeCrossesMasterBlocks) {
  Options options = quiet_options(0, 2);
  options.iterations = 1;
  // The first size fills one master block exactly; the second leaves a single byte for another.
  for (const size_t size : {MASTER_BLOCK_SIZE, MASTER_BLOCK_SIZE + 1}) {
    const Bytes input = prose(size);
    for (const int btype : {0, 1, 2, -5}) {
      const Bytes stream = compress(input, options, btype).stream;
      EXPECT_EQ(inflate_raw(stream), input);
      // Bit 0 of a deflate block is the final flag and the next two bits are its type. A negative
      // btype must show type 2, like a dynamic block.
      EXPECT_EQ(stream[0] >> 1 & 3, btype < 0 ? 2 : btype);
    }
  }
}

TEST(Deflate, EveryPartSeesTheCallersStarts) {
  const Bytes input = prose(50000) + noise(MASTER_BLOCK_SIZE, 16) + prose(20000);
  Options options = quiet_options(MODE_NO_SPLIT_LAST);
  options.iterations = 1;
  options.max_blocks = 2;

  // The starts come back sorted and the repeated 900 stays twice, while 0, the master block
  // boundary and 999999 are dropped.
  const Compressed manual =
      compress(input, options, 2, {120000, 0, 900, MASTER_BLOCK_SIZE, 900, 999999, 5});
  EXPECT_EQ(manual.starts, (Starts{5, 900, 900, 120000}));
  EXPECT_EQ(inflate_raw(manual.stream), input);

  const Starts automatic = compress(input, options).starts;
  // Two starts make three blocks although max_blocks is 2, so the limit applies to a part and not
  // to the whole input.
  ASSERT_EQ(automatic.size(), 2);
  EXPECT_GT(automatic[1], MASTER_BLOCK_SIZE);
  EXPECT_EQ(compress(input, options, 2, {999999}, true).starts, automatic);
  EXPECT_EQ(compress(input, options, 1, {900}).starts, Starts{});
}

TEST(Deflate, ClampsSettingsThatItCouldNotRunWith) {
  const Bytes input = prose(9000);
  const auto stream_with = [&](int random_modulo, int split_probe_count, int stats_weight) {
    Options options = quiet_options();
    options.iterations = 30;
    options.random_modulo = random_modulo;
    options.split_probe_count = split_probe_count;
    options.stats_weight = stats_weight;
    return compress(input, options).stream;
  };
  // Equal streams reveal the limits: a random_modulo of 0 or -4 acts as 1, a split_probe_count of
  // 0 or 1 acts as 2, and a stats_weight of 1000 acts as 149 and one of -7 as 1.
  EXPECT_EQ(stream_with(0, 0, 1000), stream_with(1, 2, 149));
  EXPECT_EQ(stream_with(-4, 1, -7), stream_with(1, 2, 1));
}

TEST(Deflate, EmptyInputGivesNothingAndAnEmptyPartAnEmptyBlock) {
  EXPECT_EQ(compress({}, quiet_options()).stream, Bytes{});
  const Options options = quiet_options(MODE_ALL | MODE_SLOW_FIX, 2);
  for (const int btype : {0, 1, 2}) {
    // A fresh sink for each type makes the block start at bit 0, since the call continues from the
    // position it is handed.
    OutputBuffer sink;
    VorlixDeflatePart(&options, btype, 1, nullptr, 0, 0, &sink.bit_pos, &sink.out, &sink.out_size,
                      1, nullptr);
    EXPECT_EQ(inflate_raw(sink.bytes()), Bytes{});
  }
}

}  // namespace
}  // namespace vorlix::test
