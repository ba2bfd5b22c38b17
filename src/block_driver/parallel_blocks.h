// Optimising all the blocks of a part, each on a thread of its own.
#pragma once

#include "block_driver/part_state.h"

namespace vorlix {

// The offsets lie strictly inside the part; two equal ones make an empty block. The calling thread
// does all the database work, and no other thread is left when it returns.
PartState optimize_blocks_parallel(const Part& part, Cuts split_offsets);

}  // namespace vorlix
