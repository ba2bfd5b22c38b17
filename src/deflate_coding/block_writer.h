// Writing Deflate blocks.
#pragma once

#include "deflate_coding/bit_output.h"
#include "deflate_coding/tokens.h"
#include "vorlix.h"

namespace vorlix {

// As many stored blocks as the bytes need, and at least one. Only the last is `final`.
void write_stored_blocks(bool final, std::span<const uint8_t> bytes, BitOutput output);

// The shortest block there is: fixed codes, and nothing but the end of block.
void write_empty_block(bool final, BitOutput output);

// One block of the tokens, or stored blocks of their bytes. A dynamic block takes the code that
// dynamic_code_lengths chooses under the options' mode.
void write_lz77_block(const CompressionOptions& options, BlockType type, bool final,
                      const Lz77Tokens& store, TokenRange range, BitOutput output);

}  // namespace vorlix
