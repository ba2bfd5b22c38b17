/*
 * Shows the running workers on one line of stderr that is overwritten in place, and reports each
 * finished block. The display doubles as the caller's wait: it sleeps until the next line is due
 * or the event wakes it. The slot, line counter and due time persist in ProgressDisplay between
 * calls.
 */
#include "block_driver/progress_display.h"

#include <limits>

#include "deflate_coding/message_numbers.h"
#include "lz77_parsing/early_stop.h"

namespace vorlix {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds DISPLAY_INTERVAL{125};
constexpr unsigned LINES_PER_SLOT = 9;

// A restore point can be any number of iterations past the budget.
int32_t percent_done(const BlockWorker& worker) {
  // Counts towards whichever end comes first, the budget or the limit on unsuccessful iterations.
  // With a budget of 1000, a limit of 50, the best at 100 and the current iteration 120, the end
  // is 150 and the result 80.
  uint64_t last = iteration_budget(*worker.options);
  if (const uint64_t limit = g_max_unsuccessful; limit != 0) {
    last = std::min(last, limit + worker.progress.best_iteration);
  }
  const double percent = worker.progress.current_iteration / static_cast<double>(last) * 100;
  // Converting a double too large for the integer would be undefined.
  return static_cast<int32_t>(std::min<double>(percent, std::numeric_limits<int32_t>::max()));
}

void print_worker(const BlockWorker& worker, size_t slot, int32_t percent) {
  const IterationProgress& progress = worker.progress;
  std::fprintf(stderr, "%3d%% T:%2d | B:%4d | M:%s | I:%5d (%d) - %d (%d) b      \r", percent,
               signed_low32(slot), signed_low32(worker.block_index + 1),
               mode_digits(worker.mode).data(), signed_low32(progress.current_iteration),
               signed_low32(progress.best_iteration), progress.current_bits.load(),
               progress.best_bits.load());
}

void show_next_slot(ProgressDisplay* display, size_t slot_count) {
  display->slot = (display->slot + 1) % slot_count;
  display->counter = 1;
}

}  // namespace

// At least one slot must be busy, or the search for one would not end.
void display_while_waiting(ProgressDisplay* display, std::span<const BlockWorker> slots,
                           size_t active_blocks, platform::Event* wake) {
  while (slots[display->slot].state == WORKER_IDLE) show_next_slot(display, slots.size());
  const BlockWorker& worker = slots[display->slot];
  const int32_t percent = percent_done(worker);

  // The first line comes after the first wait, however short that is.
  const bool first = display->due == Clock::time_point{};
  // Rounded up, because a remainder under a millisecond would otherwise become 0 and the caller
  // would spin without sleeping.
  const milliseconds left =
      first ? DISPLAY_INTERVAL : std::chrono::ceil<milliseconds>(display->due - Clock::now());
  if (left.count() > 0) wake->wait(static_cast<uint32_t>(left.count()));
  // Woken early by the event: the caller gets control back and the line waits for a later call.
  if (Clock::now() < display->due) return;

  print_worker(worker, display->slot, percent);
  display->due = Clock::now() + DISPLAY_INTERVAL;
  // The ninth line moves the display on, after roughly a second on one slot.
  if (display->counter++ < LINES_PER_SLOT) return;
  display->counter = 1;
  if (active_blocks > 1) show_next_slot(display, slots.size());
}

void report_finished_block(int verbose, const PartProgress& progress, size_t block_index) {
  if (verbose <= 0) {
    std::fputs("\r", stderr);
    return;
  }
  const auto done = static_cast<double>(progress.done_position);
  const auto end = static_cast<double>(progress.part_end);
  // An end of 0 counts as done, which avoids dividing by it.
  const double percent = progress.part_end == 0 ? 100 : done * 100 * (1 / end);
  if (verbose == 1) {
    std::fprintf(stderr, "Progress: %5.1f%%\r", percent);
    return;
  }
  const uint32_t left = low32(progress.part_end - progress.done_position);
  size_t unit = 0;
  // Keeps the number within five digits: 99999 stays in bytes, 100000 becomes 97K, and megabytes
  // begin above 9999K.
  if (left > 99999) unit = left > 9999 * 1024 ? 2 : 1;
  std::fprintf(
      stderr, "Progress: %5.1f%%  ---  Block: %4u / %u [%04u]  ---  Data Left: %5u%cB          %s",
      percent, low32(progress.blocks_done), low32(progress.block_count), low32(block_index + 1),
      left >> (10 * unit), " KM"[unit], verbose == 2 ? "  \r" : "\n");
}

}  // namespace vorlix
