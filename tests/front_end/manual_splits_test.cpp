#include "front_end/manual_splits.h"

#include <gtest/gtest.h>

#include "front_end/command_line.h"
#include "support/scratch_directory.h"

namespace vorlix::test {
namespace {

TEST(ManualSplits, TurnOptionsIntoBlockStarts) {
  const ScratchDirectory scratch;
  write_file("edited", bytes_of("0,1 0,1000 \r\n\n"));
  const struct {
    std::vector<const char*> arguments;
    uint64_t input_size;
    Offsets starts;
  } cases[] = {
      {{"--cbs0,33f0,56DD"}, 10, {0x33F0, 0x56DD}},
      {{"--cbs0,,1G"}, 10, {0, 0x10}},
      {{"--cbs33f0", "--n2"}, 10, {}},
      {{"--cbsfile", "--n2"}, 10, {}},
      {{"--cbs0,1", "--cbsfileedited"}, 10, {0x100, 0x1000}},
      {{"--n4", "--b1"}, 5, {2, 4}},
      {{"--n4"}, 12, {3, 6, 9}},
      {{"--n2"}, 1, {1}},
      {{"--n1", "--b3"}, 10, {}},
      {{"--b3", "--cbs"}, 10, {3, 6, 9}},
      {{"--b10"}, 10, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manual_block_starts(parse_command_line(c.arguments).manual, c.input_size), c.starts)
        << c.arguments[0];
  }
}

TEST(ManualSplits, DumpHoldsWholeOffsets) {
  const ScratchDirectory scratch;
  ASSERT_TRUE(dump_split_points("starts", Offsets{0x33F0, 0x123456789}));
  EXPECT_EQ(read_file("starts"), bytes_of("0,33f0,123456789"));
}

}  // namespace
}  // namespace vorlix::test
