// The quick parse that the splitter works on, and that gives the optimal parse its first
// statistics.
#pragma once

#include "lz77_parsing/match_memo.h"
#include "vorlix.h"

namespace vorlix {

// Takes the longest match wherever one is worth having. With MODE_LAZY, a match gives way to a
// clearly better one that begins a byte later.
Parse lz77_greedy(const CompressionOptions& options, const MatchMemo& memo, ByteRange range);

}  // namespace vorlix
