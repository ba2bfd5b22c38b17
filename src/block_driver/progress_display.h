// What the user sees while the blocks of a part are optimised.
#pragma once

#include <chrono>
#include <span>

#include "block_driver/block_worker.h"

namespace vorlix {

// One line, overwritten eight times a second, that shows the running workers in turn.
struct ProgressDisplay {
  size_t slot = 0;
  unsigned counter = 4;  // Moves on to the next slot at LINES_PER_SLOT.
  std::chrono::steady_clock::time_point due{};
};

// Waits for `wake`, at most until the next line is due, and then shows that line if it is.
void display_while_waiting(ProgressDisplay* display, std::span<const BlockWorker> slots,
                           size_t active_blocks, platform::Event* wake);

struct PartProgress {
  size_t done_position;  // The part's start, plus the sizes of the blocks that are finished.
  size_t part_end;
  size_t blocks_done;
  size_t block_count;
};

void report_finished_block(int verbose, const PartProgress& progress, size_t block_index);

}  // namespace vorlix
