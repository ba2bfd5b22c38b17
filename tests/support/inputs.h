// Generated inputs, the same on every system.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vorlix::test {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::string_view text);
Bytes operator+(Bytes first, const Bytes& second);

// Evenly random among the first `alphabet` byte values.
Bytes noise(size_t size, unsigned alphabet = 256, uint32_t seed = 1);

// Words of a small vocabulary, the early ones more often.
Bytes prose(size_t size, uint32_t seed = 1);

// Runs, up to `longest`, of byte values whose three-byte hashes collide.
Bytes runs(size_t size, unsigned longest);

// Copies of earlier stretches, up to 400 bytes long, with a few new bytes between them.
Bytes echoes(size_t size);

// Stretches that suit stored, fixed and dynamic blocks; about 25 KB.
Bytes mixture();

}  // namespace vorlix::test
