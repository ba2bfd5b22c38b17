// The best parse depends on the code, and the best code on the parse. Iterating between the two
// finds a pair that fit each other; shaking the statistics when that stalls finds better pairs.
#pragma once

#include <atomic>
#include <optional>

#include "lz77_parsing/block_context.h"
#include "vorlix.h"

namespace vorlix {

// Written by a running parse, and read at any time for display.
struct IterationProgress {
  std::atomic<uint32_t> current_iteration;
  std::atomic<uint32_t> best_iteration;
  std::atomic<int32_t> current_bits;  // The least int32_t for a cost that does not fit.
  std::atomic<int32_t> best_bits;
};

// Enough to take up the work on a block again.
struct RestorePoint {
  IterationStats stats;  // Those under which the best parse was found.
  uint32_t iterations_done;
};

struct IterationControl {
  const RestorePoint* resume_from = nullptr;  // Null to begin with a greedy parse.
  IterationProgress* progress = nullptr;      // Needed unless the options' `threads` is 0.
  // Takes the place of g_max_unsuccessful, and counts as 1 after CTRL+C.
  std::optional<uint32_t> own_max_unsuccessful{};
};

struct OptimalParse {
  Parse parse;
  uint64_t bits;  // As a dynamic block, with its header.
  RestorePoint restore_point;
};

// The number at which the iterations end.
uint32_t iteration_budget(const CompressionOptions& options);

// Runs at least one iteration, even if a restore point has used up the budget.
OptimalParse lz77_optimal(const CompressionOptions& options, BlockContext* ctx,
                          const IterationControl& control);

}  // namespace vorlix
