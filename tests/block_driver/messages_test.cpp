/*
 * Captures what the engine prints to stderr and compares it with exact pieces of text. Most checks
 * run a compression with a chosen verbose level and look for lines that must or must not appear.
 * The last two call the progress functions directly with made-up figures, which reaches sizes and
 * percentages that a short run would not.
 */
#include <gtest/gtest.h>

#include "block_driver/progress_display.h"
#include "support/engine.h"

namespace vorlix::test {
namespace {

// Fetching the text also ends the capture. GoogleTest allows one stderr capture at a time, so the
// work passed in must not start its own.
template <typename Work>
std::string stderr_of(Work work) {
  testing::internal::CaptureStderr();
  work();
  return testing::internal::GetCapturedStderr();
}

TEST(Messages, EachVerboseLevelAddsItsLines) {
  const struct {
    int from_level;
    std::string_view text;
  } lines[] = {
      {1, "      [BSR: 9] Initializing blocks: 2    \r"},
      {1, "Progress: 100.0%"},
      {2, "  ---  Block:    1 / "},
      {2, "Input size: 6060 (5K)                         \nDeflate size: "},
      {3, "      [BSR: 9] Estimated Cost: "},
      {3, "Iteration 0: "},
      {3, "STREAM <= BLOCK: "},
      {3, " Recompressing, pass #1.\n"},
      {3, "!! RECOMPRESS: "},
      {3, "BLOCK 0001: [ LAZY: "},
      {3, " > Used Uncompressed Block(s): "},
      {3, " > Used Fixed Tree Block: "},
      {3, "k) (tree: "},
      {3, "!! BEST SPLIT POINTS FOUND: "},
      {4, "Block split points: "},
      {4, " bit      \r\nIteration 1: "},
      {6, "      [BLK: 1 | MODE: 1111] Best: "},
  };
  // These 6060 bytes are the figure in the expected "Input size" line, where 6060 / 1024 = 5.9 is
  // cut to 5K.
  const Bytes input = Bytes(60, 'x') + noise(2500) + prose(3500);
  CompressionOptions options = quiet_options(MODE_ALL);
  options.recompress_passes = 1;
  for (options.verbose = 0; options.verbose <= 6; ++options.verbose) {
    const std::string text = stderr_of([&] { compress(input, options); });
    for (const auto& line : lines) {
      // Comparing two truths checks both directions: a line must be missing below its level and
      // present from that level on.
      EXPECT_EQ(text.find(line.text) != std::string::npos, options.verbose >= line.from_level)
          << "level " << options.verbose << ": " << line.text;
    }
  }
}

TEST(Messages, BlocksLoseTheirModesWhenTheSecondSplitMovesThem) {
  const Bytes input = prose(3000) + noise(3000, 16);
  // The data changes character at 3000, so a start at 1000 is one that a second split has reason
  // to move.
  const Starts misplaced = {1000};
  for (const bool moved : {false, true}) {
    CompressionOptions options = quiet_options(MODE_ALL | (moved ? 0 : MODE_NO_SPLIT_LAST));
    options.max_blocks = 2;
    options.verbose = 3;
    Starts starts;
    const std::string text =
        stderr_of([&] { starts = compress(input, options, 2, misplaced).starts; });
    EXPECT_EQ(starts != misplaced, moved);
    // The line naming a block's modes must vanish when the starts moved and appear when they were
    // kept.
    EXPECT_EQ(text.find("[ LAZY: ") == std::string::npos, moved);
  }
}

TEST(Messages, UnsuccessfulIterationsShowFromLevelFive) {
  CompressionOptions options = quiet_options();
  options.iterations = 2;
  const auto lines_at = [&](int verbose) {
    options.verbose = verbose;
    const std::string text = stderr_of([&] { compress(bytes_of("x"), options); });
    // Cuts the text before the progress report; if there is none, find returns npos and the whole
    // text is kept.
    return text.substr(0, text.find("Progress"));
  };
  EXPECT_EQ(lines_at(3), "Iteration 0: 93 bit      \r\n");
  EXPECT_EQ(lines_at(4), "Iteration 0: 93 bit      \r\n");
  // The second iteration equals the 93 bits of the first without beating them, so it shows only
  // here, and without a newline.
  EXPECT_EQ(lines_at(5), "Iteration 0: 93 bit      \r\nIteration 1: 93 bit      \r");
}

TEST(Messages, DataLeftChangesUnitAtItsThresholds) {
  const struct {
    size_t left;
    std::string shown;
  } cases[] = {
      {99999, "99999 B"}, {100000, "   97KB"}, {10238976, " 9999KB"}, {10238977, "    9MB"}};
  for (const auto& c : cases) {
    EXPECT_EQ(stderr_of([&] {
                report_finished_block(2, {c.left, 2 * c.left, 3, 12}, 6);
              }),
              "Progress:  50.0%  ---  Block:    3 / 12 [0007]  ---  Data Left: " + c.shown +
                  "            \r");
  }
}

TEST(Messages, DisplaySaturatesItsPercentage) {
  CompressionOptions options = quiet_options();
  options.iterations = 1;
  std::array<BlockWorker, 2> slots;
  slots[1].options = &options;
  slots[1].state = WORKER_RUNNING;
  slots[1].mode = MODE_BROTLI | MODE_OHH;
  // Two billion iterations out of one is far beyond what an int can hold as a percentage, so
  // INT_MAX is expected.
  slots[1].progress.current_iteration = 2000000000;
  platform::Event wake;
  // Signalled in advance, because no other thread here would do it during the wait.
  wake.signal();
  ProgressDisplay display;
  EXPECT_EQ(stderr_of([&] { display_while_waiting(&display, slots, 1, &wake); }),
            "2147483647% T: 1 | B:   1 | M:1010 | I:2000000000 (0) - 0 (0) b      \r");
}

}  // namespace
}  // namespace vorlix::test
