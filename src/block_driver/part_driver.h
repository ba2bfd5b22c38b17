// Compressing one part (master block), from its bytes to its Deflate blocks.
#pragma once

#include <optional>

#include "block_driver/cuts.h"
#include "deflate_coding/bit_output.h"
#include "vorlix.h"

namespace vorlix {

// The caller's block starts, ascending; they may lie anywhere in the input.
struct ManualStarts {
  Cuts points;
  bool auto_between;
};

// What the parts of one call have in common.
struct DeflateRequest {
  CompressionOptions options;
  BlockType type;  // DYNAMIC stands for the full search, which may choose any type.
  const uint8_t* in;
  std::optional<ManualStarts> manual;
  int verbose;
  BitOutput output;
};

// Returns the offsets at which the part was cut.
Cuts deflate_part(const DeflateRequest& request, ByteRange range, bool final);

}  // namespace vorlix
