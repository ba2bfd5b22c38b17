// The automatic block splitter: cuts where a new pair of codes pays for its header.
#pragma once

#include "block_driver/cuts.h"
#include "lz77_parsing/match_memo.h"
#include "vorlix.h"

namespace vorlix {

// Cuts the store into at most the options' `max_blocks` blocks, at token indices.
Cuts split_lz77_store(const CompressionOptions& options, const MatchMemo& memo,
                      const Lz77Tokens& store);

// The same for bytes, judged by their greedy parse. The cuts are offsets into the input.
Cuts split_input_range(const CompressionOptions& options, const MatchMemo& memo, ByteRange range);

}  // namespace vorlix
