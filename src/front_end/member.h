// What a container may record about the file in it.
#pragma once

#include <cstdint>
#include <optional>

#include "deflate_coding/allocators.h"

namespace vorlix {

struct Member {
  Text name;
  std::optional<int64_t> modified;  // Seconds since 1970, UTC.
  uint64_t size;
  uint32_t checksum;
  uint64_t deflate_size = 0;  // Not known yet when the header is first written.
};

}  // namespace vorlix
