// The first cuts were judged on a greedy parse. The optimised tokens may suggest better ones.
#pragma once

#include "block_driver/part_state.h"

namespace vorlix {

// Moves the boundaries and keeps the tokens or, with `recompress_passes`, optimises the new blocks
// afresh and splits again. Either is kept only if it is strictly cheaper.
void resplit_part(const Part& part, PartState* state);

}  // namespace vorlix
