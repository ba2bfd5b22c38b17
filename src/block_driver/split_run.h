// One run of the splitter: the longest block that may still gain is cut where its halves cost
// least, again and again.
#pragma once

#include <atomic>
#include <optional>

#include "block_driver/block_cost.h"

namespace vorlix {

// Nothing shorter is cut.
inline constexpr size_t MIN_SPLIT_TOKENS = 10;

struct KnownCost {
  TokenRange range;
  uint64_t bits;
};

struct SplitWorker {
  const CostBasis* basis = nullptr;
  int verbose = 0;
  uint32_t probe_count = 0;

  std::atomic<size_t> blocks = 0;  // May be read for display during the run.
  Cuts points;                     // The result, as token indices.

  // A block shares an end with the one that it was cut from, and so half of its estimates. They
  // also serve later runs of the same record.
  Vector<KnownCost> known_costs;
};

void split_worker_main(SplitWorker* worker);

// The cheapest of the runs so far; the first of equals.
struct BestSplit {
  Cuts points;
  std::optional<uint64_t> bits;
};

// Prices a finished run, and says whether it has become the best.
bool evaluate_run(const SplitWorker& run, BestSplit* best);

}  // namespace vorlix
