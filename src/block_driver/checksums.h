// CRC-32 and Adler-32. Their exported forms are declared in vorlix.h.
#pragma once

#include <cstdint>
#include <span>

namespace vorlix {

// Continues a finished CRC-32, or begins one from 0.
uint32_t crc32_update(uint32_t crc, std::span<const uint8_t> bytes);

}  // namespace vorlix
