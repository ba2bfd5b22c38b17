// Where a stretch of input, or its tokens, are divided into blocks.
#pragma once

#include "deflate_coding/tokens.h"

namespace vorlix {

// Ascending positions at which every block but the first begins: bytes or tokens.
using Cuts = Vector<size_t>;

// Block `index` of the store, as cut at the token indices.
TokenRange block_tokens(const Lz77Tokens& store, const Cuts& cuts, size_t index);

Cuts byte_offsets_of(const Lz77Tokens& store, Cuts token_cuts);

// Writes the offsets, less `origin`, to standard error in decimal and in hexadecimal.
void print_offsets(const Cuts& offsets, size_t origin);

}  // namespace vorlix
