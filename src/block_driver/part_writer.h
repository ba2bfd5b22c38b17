// Writing the blocks of a part, each as the type that makes it smallest.
#pragma once

#include "block_driver/part_state.h"
#include "deflate_coding/bit_output.h"

namespace vorlix {

// A dynamic block wins every tie, and a fixed-code one ties against stored blocks.
void write_part_blocks(const Part& part, const PartState& state, bool final, BitOutput output);

// One fixed-code block, with a parse made for it.
void write_fixed_block(const CompressionOptions& options, const MatchMemo& memo, ByteRange bytes,
                       bool final, BitOutput output);

}  // namespace vorlix
