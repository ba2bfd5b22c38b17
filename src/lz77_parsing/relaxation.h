// The innermost loop: trying every step from each of a stretch of positions.
#pragma once

#include <span>

#include "lz77_parsing/cost_model.h"
#include "lz77_parsing/match_page.h"

namespace vorlix {

// Cell i stands for the point just before a stretch's position i.
struct Cells {
  double* path_costs;  // The cheapest way found so far to code everything up to the cell.
  Step* last_steps;    // The step with which that way ends.
};

// This many cells past the end of a stretch must exist, with their costs set.
inline constexpr size_t CELLS_AHEAD = MAX_MATCH + VECTOR_OVERREACH;

// Takes the positions in order as the sources of their literal and of each length of their matches.
// A step replaces a cell's last one only if it is strictly cheaper. Returns the advanced cursor.
using Relaxation = MatchCursor (*)(const CostModel& model, const uint8_t* data, ByteRange sources,
                                   MatchCursor matches, Cells cells);

// Those that this processor can run for the model, slowest first. All give the same result.
std::span<const Relaxation> relaxations_for(const CostModel& model);

}  // namespace vorlix
