/*
 * Runs the optimal parse of one block for each requested mode and keeps the cheapest result in the
 * slot. Database access during the rounds is handed to the driver's thread: the worker posts a
 * request, wakes the driver and waits until the request is cleared. Finishing is published last,
 * after which the slot's plain fields belong to the driver.
 */
#include "block_driver/block_worker.h"

#include "block_driver/block_cost.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"

namespace vorlix {
namespace {

constexpr uint32_t DB_POLL_MS = 10;

void request_database(BlockWorker* slot, DbRequest request) {
  if (!has_mode(*slot->options, MODE_STATS_DB)) return;
  slot->db_request.store(request, std::memory_order_release);
  // A worker on the driver's own thread must serve itself, since waiting here would block the only
  // thread that could answer.
  if (slot->wake_driver == nullptr) {
    serve_db_request(slot);
    return;
  }
  slot->wake_driver->signal();
  // The flag decides, not the event: an early or leftover signal only causes another look, and a
  // late one costs at most one poll interval.
  while (slot->db_request.load(std::memory_order_acquire) != DB_REQUEST_NONE) {
    slot->db_served.wait(DB_POLL_MS);
  }
}

void report_better_round(const BlockWorker& slot, uint64_t cost) {
  if (slot.options->verbose != 6) return;
  // In one write, as other workers report too.
  std::array<char, 24> previous{};
  if (slot.best_cost != 0) {
    std::snprintf(previous.data(), previous.size(), " < %u bit", low32(slot.best_cost));
  }
  std::fprintf(stderr, "      [BLK: %d | MODE: %s] Best: %u bit%s             \n",
               signed_low32(slot.block_index + 1), mode_digits(slot.mode).data(), low32(cost),
               previous.data());
}

// Starts from the record's restore point, if it has one, and leaves a new one there.
void run_round(BlockWorker* slot, BlockContext* ctx) {
  const CompressionOptions options = with_block_mode(*slot->options, slot->mode);
  std::optional<RestorePoint>& restore_point = slot->record.restore_point;
  const OptimalParse result = lz77_optimal(
      options, ctx,
      {.resume_from = restore_point ? &*restore_point : nullptr, .progress = &slot->progress});
  // Replaced only after the parse has returned, because resume_from points into this same object.
  restore_point = result.restore_point;

  Lz77Tokens tokens = replay_into_tokens(result.parse);
  // No cuts, so this is the price of the whole block as one, in the cheapest of the three types.
  const uint64_t cost = estimate_total_cost({options, ctx->memo, tokens}, {});
  // A tie keeps the earlier round. In run_all_rounds that is the higher mode number, as it counts
  // from 15 down to 0.
  if (slot->best_cost != 0 && cost >= slot->best_cost) return;
  report_better_round(*slot, cost);
  slot->best_tokens = std::move(tokens);
  slot->best_cost = cost;
  slot->best_mode = slot->mode;
}

void run_all_rounds(BlockWorker* slot, BlockContext* ctx) {
  for (uint32_t round = 0; round <= MODE_BITS; ++round) {
    slot->mode = slot->record.mode = MODE_BITS - round;
    // Without this, a round whose load finds nothing would resume from the state of the mode
    // before it.
    slot->record.restore_point.reset();
    request_database(slot, DB_REQUEST_LOAD);
    run_round(slot, ctx);
    request_database(slot, DB_REQUEST_SAVE);
  }
}

void optimize_block(BlockWorker* slot) {
  BlockContext ctx = block_context_init(*slot->memo, slot->block, true);
  if (has_mode(*slot->options, MODE_ALL)) {
    run_all_rounds(slot, &ctx);
  } else {
    slot->mode = block_mode(*slot->options);
    run_round(slot, &ctx);
  }
}

}  // namespace

void block_worker_main(BlockWorker* slot) {
  // Copied first, because the slot may no longer be read once the state says finished.
  platform::Event* wake_driver = slot->wake_driver;
  optimize_block(slot);
  slot->state.store(WORKER_FINISHED, std::memory_order_release);
  if (wake_driver != nullptr) wake_driver->signal();
}

void serve_db_request(BlockWorker* slot) {
  switch (slot->db_request.load(std::memory_order_acquire)) {
    case DB_REQUEST_NONE: return;
    case DB_REQUEST_LOAD: statsdb_load(&slot->record); break;
    case DB_REQUEST_SAVE: statsdb_save(slot->record); break;
  }
  // Cleared only after the record has been filled or saved; the release store makes a loaded
  // record visible to the waiting worker.
  slot->db_request.store(DB_REQUEST_NONE, std::memory_order_release);
  if (slot->wake_driver != nullptr) slot->db_served.signal();
}

// Mode 5, for example, is MODE_RC with MODE_LAZY and gives "0101".
std::array<char, 5> mode_digits(uint32_t mode) {
  const auto digit = [=](uint32_t bit) { return (mode & bit) != 0 ? '1' : '0'; };
  return {digit(MODE_BROTLI), digit(MODE_RC), digit(MODE_OHH), digit(MODE_LAZY), '\0'};
}

}  // namespace vorlix
