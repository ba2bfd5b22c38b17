// Numbers in messages are 32 bits wide on every system.
#pragma once

#include <cstdint>

namespace vorlix {

constexpr uint32_t low32(uint64_t value) { return static_cast<uint32_t>(value); }
constexpr int32_t signed_low32(uint64_t value) { return static_cast<int32_t>(value); }

}  // namespace vorlix
