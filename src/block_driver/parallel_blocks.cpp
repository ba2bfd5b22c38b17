// The largest blocks start first, so that the longest job does not start last. Results are taken
// in block order, whatever order they finish in, so the threads leave no trace in the output.
#include "block_driver/parallel_blocks.h"

#include "block_driver/checksums.h"
#include "block_driver/progress_display.h"
#include "block_driver/worker_threads.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"

namespace vorlix {
namespace {

constexpr size_t WORKER_STACK_SIZE = size_t{2} << 20;
// The longest sleep when no display is shown; a signal from a worker ends it sooner.
constexpr uint32_t POLL_MS = 50;

// Keeps a block's place in the input, which sorting by size would otherwise lose.
struct BlockRange {
  size_t index;
  ByteRange bytes;
};

// The driver's bookkeeping for one part. A block passes from launch_order to a slot, then to
// parked_tokens and at last to the part's store; `launched`, `blocks_done` and `streamed` count
// how many have got that far.
struct Scheduler {
  const Part& part;
  PartState state{};

  Vector<BlockRange> launch_order{};
  size_t launched = 0;
  PartProgress progress{};

  // Threads and workers hold pointers to these elements, so the vector must not be resized once
  // prepare has built it.
  Vector<BlockWorker> slots{};
  Vector<platform::Thread> threads{};  // One for each slot; none if all work stays on this thread.
  platform::Event wake{};

  // A finished block waits here until all those before it are in the part's store.
  Vector<std::optional<Lz77Tokens>> parked_tokens{};
  // Also the index of the next block to append.
  size_t streamed = 0;
};

Vector<BlockRange> largest_first(ByteRange part, const Cuts& offsets) {
  Vector<BlockRange> blocks;
  for (size_t i = 0; i <= offsets.size(); ++i) {
    const size_t start = i == 0 ? part.start : offsets[i - 1];
    blocks.push_back({i, {start, i == offsets.size() ? part.end : offsets[i]}});
  }
  // Equal sizes fall back on the index, which makes the order fully determined. Offsets {30, 100}
  // in a part from 0 to 120 give sizes 30, 70 and 20, launched as blocks 1, 0, 2.
  std::ranges::sort(blocks, [](const BlockRange& a, const BlockRange& b) {
    return a.bytes.size() != b.bytes.size() ? a.bytes.size() > b.bytes.size() : a.index < b.index;
  });
  return blocks;
}

bool shows_display(const CompressionOptions& options) { return options.verbose > 2; }

// A lone worker needs a thread only to be watched or pinned.
bool wants_threads(const CompressionOptions& options, size_t slot_count) {
  if (options.threads == 0) return false;
  return slot_count > 1 || shows_display(options) || options.affinity_count != 0;
}

// With MODE_ALL each round has a record of its own, so the workers ask for loads and saves
// themselves.
bool driver_uses_database(const CompressionOptions& options) {
  return has_mode(options, MODE_STATS_DB) && !has_mode(options, MODE_ALL);
}

void run_on_thread(void* slot) { block_worker_main(static_cast<BlockWorker*>(slot)); }

void prepare(Scheduler* scheduler, Cuts split_offsets) {
  const auto& [options, memo, verbose] = scheduler->part;
  PartState& state = scheduler->state;
  state.split_offsets = std::move(split_offsets);
  state.part_store = tokens_init(memo.data);
  const size_t blocks = state.block_count();
  // Left empty when there is a single mode, which collect uses as its test.
  if (has_mode(options, MODE_ALL)) state.block_modes.resize(blocks);

  scheduler->launch_order = largest_first(memo.part, state.split_offsets);
  scheduler->progress = {memo.part.start, memo.part.end, 0, blocks};
  scheduler->parked_tokens.resize(blocks);
  // At least one slot, even with `threads` 0, and no more than there are blocks: 8 threads for 3
  // blocks give 3. Built at full size at once, since the atomics in a slot cannot be moved.
  scheduler->slots = Vector<BlockWorker>(std::clamp<size_t>(options.threads, 1, blocks));
  if (!wants_threads(options, scheduler->slots.size())) return;
  for (size_t i = 0; i < scheduler->slots.size(); ++i) {
    scheduler->threads.push_back(thread_for_slot(options, i, run_on_thread, &scheduler->slots[i]));
    scheduler->threads.back().stack_size = WORKER_STACK_SIZE;
  }
}

void assign_block(const Part& part, const BlockRange& block, BlockWorker* slot) {
  slot->options = &part.options;
  slot->memo = &part.memo;
  slot->block_index = block.index;
  slot->block = block.bytes;
  // Slots are reused. A cost left from the last block would make run_round reject a dearer but
  // valid result for this one.
  slot->best_cost = 0;
  slot->mode = 0;
  slot->progress.current_iteration = slot->progress.best_iteration = 0;
  slot->progress.current_bits = slot->progress.best_bits = 0;

  // Replacing the whole record also drops the restore point of the slot's previous block.
  slot->record = {.mode = block_mode(part.options), .block_size = block.bytes.size()};
  if (has_mode(part.options, MODE_STATS_DB)) {
    // Computed only for the database, as it takes a pass over the whole block.
    slot->record.crc = crc32_update(0, {part.memo.data + block.bytes.start, block.bytes.size()});
  }
  if (driver_uses_database(part.options)) statsdb_load(&slot->record);
}

void launch(Scheduler* scheduler, size_t slot_index) {
  BlockWorker* slot = &scheduler->slots[slot_index];
  assign_block(scheduler->part, scheduler->launch_order[scheduler->launched++], slot);
  // Set before the thread starts; afterwards it could overwrite the worker's own WORKER_FINISHED.
  slot->state = WORKER_RUNNING;
  slot->wake_driver = &scheduler->wake;
  if (scheduler->threads.empty() || !platform::start_thread(&scheduler->threads[slot_index])) {
    // Also the way out when a thread cannot be started: the block runs here instead. The null
    // pointer makes database requests be served directly and tells collect that there is nothing
    // to join.
    slot->wake_driver = nullptr;
    block_worker_main(slot);
  }
}

void report_unparked(const Scheduler& scheduler) {
  const CompressionOptions& options = scheduler.part.options;
  if (options.verbose <= 2) return;
  // With threads, the line already counts the launch to come.
  const size_t blocks = scheduler.state.block_count();
  const size_t launches = std::min(scheduler.launched + (options.threads != 0 ? 1 : 0), blocks);
  std::fprintf(stderr, "STREAM <= BLOCK: %4d / %4d [%4d]     \r", signed_low32(scheduler.streamed),
               signed_low32(launches), signed_low32(blocks));
}

// Appends as many blocks as are ready without a gap. If 2 finishes first, then 0, then 1, the
// calls append nothing, then 0, then 1 and 2.
void stream_ready_blocks(Scheduler* scheduler, size_t just_finished) {
  PartState& state = scheduler->state;
  while (scheduler->streamed < state.block_count()) {
    const size_t index = scheduler->streamed;
    std::optional<Lz77Tokens>& tokens = scheduler->parked_tokens[index];
    if (!tokens) return;
    // The count before appending is the token index at which this block begins. Block 0 is left
    // out, as cuts list only later blocks.
    if (index > 0) state.token_starts.push_back(state.part_store.count);
    tokens_append_all(*tokens, &state.part_store);
    tokens_release(&*tokens);
    ++scheduler->streamed;
    // Only blocks that had been waiting for an earlier one are reported.
    if (index != just_finished) report_unparked(*scheduler);
  }
}

void collect(Scheduler* scheduler, size_t slot_index) {
  BlockWorker& slot = scheduler->slots[slot_index];
  // The thread must have ended before its slot and thread object are used again.
  if (slot.wake_driver != nullptr) platform::join_thread(&scheduler->threads[slot_index]);
  scheduler->progress.done_position += slot.block.size();
  ++scheduler->progress.blocks_done;
  report_finished_block(scheduler->part.verbose, scheduler->progress, slot.block_index);
  if (driver_uses_database(scheduler->part.options)) statsdb_save(slot.record);

  PartState& state = scheduler->state;
  if (!state.block_modes.empty()) state.block_modes[slot.block_index] = slot.best_mode;
  state.total_cost += slot.best_cost;
  // Parked first, even when its turn has come, because streaming takes tokens only from there.
  scheduler->parked_tokens[slot.block_index] = std::move(slot.best_tokens);
  stream_ready_blocks(scheduler, slot.block_index);
  // Comes last, since an idle slot may be given a new block.
  slot.state = WORKER_IDLE;
}

// Gives each slot what it needs. False if none needed anything.
bool visit_slots(Scheduler* scheduler) {
  bool changed = false;
  for (size_t i = 0; i < scheduler->slots.size(); ++i) {
    // Acquire order pairs with the worker's release store, so its results are visible before
    // collect reads them.
    const WorkerState state = scheduler->slots[i].state.load(std::memory_order_acquire);
    if (state == WORKER_RUNNING) {
      serve_db_request(&scheduler->slots[i]);
    } else if (state == WORKER_FINISHED) {
      collect(scheduler, i);
      // A collected slot gets its next block on the following visit, which this result brings
      // about without a sleep.
      changed = true;
    } else if (scheduler->launched < scheduler->launch_order.size()) {
      launch(scheduler, i);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

PartState optimize_blocks_parallel(const Part& part, Cuts split_offsets) {
  Scheduler scheduler = {.part = part};
  prepare(&scheduler, std::move(split_offsets));
  ProgressDisplay display;
  // A block is streamed only after collect has joined its thread, so no worker is still running
  // when the loop ends.
  while (scheduler.streamed < scheduler.state.block_count()) {
    // Sleeps only after a visit that changed nothing. Serving a database request does not count as
    // a change.
    if (visit_slots(&scheduler)) continue;
    if (shows_display(part.options)) {
      const size_t active_blocks = scheduler.launched - scheduler.progress.blocks_done;
      display_while_waiting(&display, scheduler.slots, active_blocks, &scheduler.wake);
    } else {
      scheduler.wake.wait(POLL_MS);
    }
  }
  // A member of a local is not moved implicitly, and a copy would duplicate the part's whole token
  // store.
  return std::move(scheduler.state);
}

}  // namespace vorlix
