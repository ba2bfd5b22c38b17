// Optimising one block, in one mode or in all sixteen.
#pragma once

#include "block_driver/stats_db.h"
#include "platform/platform.h"

namespace vorlix {

enum WorkerState { WORKER_IDLE, WORKER_RUNNING, WORKER_FINISHED };
enum DbRequest { DB_REQUEST_NONE, DB_REQUEST_LOAD, DB_REQUEST_SAVE };

// A worker's only contact with the driver. `state` and `db_request` say which of the two may touch
// the plain fields: each side stores them with release order and loads them with acquire order.
// The events merely spare the other side the rest of its sleep.
struct BlockWorker {
  const CompressionOptions* options = nullptr;
  const MatchMemo* memo = nullptr;
  size_t block_index = 0;
  ByteRange block{};

  // Null if the worker runs on the driver's own thread.
  platform::Event* wake_driver = nullptr;
  std::atomic<WorkerState> state = WORKER_IDLE;

  // The driver sets the key's size and CRC. Without MODE_ALL it also loads before the start and
  // saves after the end; with it, each round asks for both.
  StatsDbRecord record;
  std::atomic<DbRequest> db_request = DB_REQUEST_NONE;
  platform::Event db_served;

  // For display.
  std::atomic<uint32_t> mode = 0;
  IterationProgress progress{};

  // The first of the cheapest rounds.
  Lz77Tokens best_tokens;
  uint64_t best_cost = 0;  // 0 for none yet.
  uint32_t best_mode = 0;
};

// Leaves the slot WORKER_FINISHED.
void block_worker_main(BlockWorker* slot);

// On the driver's thread: carries out the slot's request, if it has one.
void serve_db_request(BlockWorker* slot);

// The four bits of a mode as digits, the highest first.
std::array<char, 5> mode_digits(uint32_t mode);

}  // namespace vorlix
