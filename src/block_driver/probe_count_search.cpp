/*
 * Runs the splitter with a series of probe counts and keeps the cheapest result. Each round starts
 * a batch of runs, waits for all of them, and then judges them in slot order on the calling
 * thread. The slots are reused from batch to batch. A run's result may be read only once its
 * running flag is clear.
 */
#include "block_driver/probe_count_search.h"

#include <cstdio>
#include <span>

#include "block_driver/worker_threads.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"

namespace vorlix {
namespace {

constexpr uint32_t LEAST_PROBE_COUNT = 2;
constexpr uint32_t DEFAULT_PATIENCE = 20;
// A visit to one running slot lasts at most 4 times 250 ms, a second, before the display moves on.
constexpr unsigned DISPLAYS_PER_VISIT = 4;
constexpr uint32_t DISPLAY_INTERVAL_MS = 250;

struct Slot {
  SplitWorker run;
  platform::Thread thread;
  bool has_thread = false;
  std::atomic<bool> running = false;  // Clearing it hands the run's result over.
  platform::Event finished;
};

void run_on_thread(void* argument) {
  Slot* slot = static_cast<Slot*>(argument);
  split_worker_main(&slot->run);
  // Cleared before the signal, or the waiter could wake, still see the run as running and sleep
  // for another interval.
  slot->running.store(false, std::memory_order_release);
  slot->finished.signal();
}

// The flag is set before the thread starts, since setting it later could undo the thread's own
// clearing. Without a thread, or if none can be started, the run is done here and is over on
// return.
void start_run(Slot* slot, uint32_t probe_count, bool wants_thread) {
  slot->run.probe_count = probe_count;
  slot->running = true;
  slot->has_thread = wants_thread && platform::start_thread(&slot->thread);
  if (slot->has_thread) return;
  split_worker_main(&slot->run);
  slot->running = false;
}

// Returns the slots in use, and leaves in `next` the first count of the batch to come.
std::span<Slot> start_batch(std::span<Slot> slots, bool halving, uint32_t* next) {
  for (size_t i = 0; i < slots.size(); ++i) {
    start_run(&slots[i], *next, slots.size() > 1);
    // Halving ends at 2, so the batch may be short: from 8, four slots run 8, 4 and 2, and the
    // fourth stays unused.
    if (halving && *next == LEAST_PROBE_COUNT) return slots.first(i + 1);
    *next = halving ? *next / 2 : *next + 1;
  }
  return slots;
}

// The acquire pairs with the release in run_on_thread and makes the run's points visible.
bool is_running(const Slot& slot) { return slot.running.load(std::memory_order_acquire); }

void report_running(const SplitWorker& run, size_t slot_number) {
  if (run.basis->options.verbose <= 2) return;
  std::fprintf(stderr, "TESTREC | THR %2d | BSR %4d | BLK %4d    \r", signed_low32(slot_number),
               signed_low32(run.probe_count), signed_low32(run.blocks));
}

void wait_for_batch(std::span<Slot> batch) {
  while (std::ranges::any_of(batch, is_running)) {
    for (size_t i = 0; i < batch.size(); ++i) {
      for (unsigned shown = 0; shown < DISPLAYS_PER_VISIT && is_running(batch[i]); ++shown) {
        report_running(batch[i].run, i);
        batch[i].finished.wait(DISPLAY_INTERVAL_MS);
      }
    }
  }
  for (Slot& slot : batch) {
    if (slot.has_thread) platform::join_thread(&slot.thread);
  }
}

// The count at which the search ends, unless it improves again.
uint32_t limit_after_improvement(const CompressionOptions& options, uint32_t next, uint64_t bits) {
  if (options.testrec_mui != 0) return next + low32(options.testrec_mui);
  // One count for every 16384 bits: 1638400 bits give a limit of 100. If the next count is already
  // 100, the default patience makes it 120.
  const uint32_t by_cost = low32(bits) >> 14;
  return by_cost > next ? by_cost : next + DEFAULT_PATIENCE;
}

}  // namespace

BestSplit search_probe_counts(const CostBasis& basis) {
  const CompressionOptions& options = basis.options;
  Vector<Slot> slots(std::clamp<size_t>(options.threads, 1, MAX_SLOTS));
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].run.basis = &basis;
    // Parallel runs stay silent, as their lines would overwrite each other; report_running speaks
    // for them.
    slots[i].run.verbose = slots.size() == 1 ? options.verbose : 0;
    slots[i].thread = thread_for_slot(options, i, run_on_thread, &slots[i]);
  }

  const bool halving = has_mode(options, MODE_MAX_REC);
  // The power of two above the token count: 1000 tokens start at 1024, and 1024 tokens at 2048.
  uint32_t next = halving ? low32(std::bit_ceil(basis.store.count + 1)) : LEAST_PROBE_COUNT;
  uint32_t limit = DEFAULT_PATIENCE;
  BestSplit best;
  for (bool go_on = true; go_on;) {
    const std::span<Slot> batch = start_batch(slots, halving, &next);
    wait_for_batch(batch);
    for (const Slot& slot : batch) {
      if (evaluate_run(slot.run, &best)) limit = limit_after_improvement(options, next, *best.bits);
      go_on = go_on && (halving ? next != LEAST_PROBE_COUNT : limit > next);
    }
  }
  return best;
}

}  // namespace vorlix
