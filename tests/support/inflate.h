// The independent judge of every stream: zlib.
#pragma once

#include <optional>
#include <span>

#include "support/inputs.h"

namespace vorlix::test {

// Nothing unless the bytes are exactly one complete raw Deflate stream.
std::optional<Bytes> inflate_raw(std::span<const uint8_t> stream);

}  // namespace vorlix::test
