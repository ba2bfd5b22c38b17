/*
 * Computes both checksums incrementally, so that input may come in pieces. The CRC takes eight
 * bytes at a time through eight tables and finishes the rest bytewise; Adler-32 postpones its
 * modulo to the end of each run.
 */
#include "block_driver/checksums.h"

#include <algorithm>

#include "deflate_coding/deflate_tables.h"
#include "vorlix.h"

namespace vorlix {
namespace {

constexpr uint32_t CRC32_POLYNOMIAL = 0xEDB88320;
constexpr size_t CRC32_SLICE = 8;

// Entry [n][byte] is what the byte leaves in the register after n more bytes of zeros.
constexpr auto CRC32_TABLES = tabulate<std::array<uint32_t, 256>, CRC32_SLICE>([](unsigned zeros) {
  return tabulate<uint32_t, 256>([=](uint32_t value) {
    for (unsigned bit = 0; bit < 8 * (zeros + 1); ++bit) {
      value = (value >> 1) ^ (value % 2 * CRC32_POLYNOMIAL);
    }
    return value;
  });
});

constexpr uint32_t ADLER_MODULUS = 65521;
// From reduced sums, the worst run of 255s brings s2 to 65520 + 5550 * 65520 + 255 * 15404025 =
// 4291727895, just below 2^32.
constexpr size_t ADLER_RUN = 5550;  // Short enough for the sums to stay within 32 bits.

}  // namespace

uint32_t crc32_update(uint32_t crc, std::span<const uint8_t> bytes) {
  // Undoes the inversion made on return, which lets calls be chained; a crc of 0 gives the initial
  // all-ones register.
  uint32_t state = ~crc;
  for (; bytes.size() >= CRC32_SLICE; bytes = bytes.subspan(CRC32_SLICE)) {
    uint32_t next = 0;
    for (size_t i = 0; i < CRC32_SLICE; ++i) {
      // Byte i has 7 - i bytes after it in the slice, which picks its table. The state is widened
      // because shifts reach 56 bits; from byte 4 on it contributes zero.
      next ^= CRC32_TABLES[CRC32_SLICE - 1 - i][(bytes[i] ^ (uint64_t{state} >> (8 * i))) & 0xFF];
    }
    state = next;
  }
  for (const uint8_t byte : bytes) state = CRC32_TABLES[0][(state ^ byte) & 0xFF] ^ (state >> 8);
  return ~state;
}

}  // namespace vorlix

uint32_t CRCu(const uint8_t* data, uint64_t size, uint32_t* crc) {
  return *crc = vorlix::crc32_update(*crc, {data, size});
}

void adler32u(const uint8_t* data, uint64_t size, uint32_t* adler) {
  uint32_t s1 = *adler & 0xFFFF;
  uint32_t s2 = *adler >> 16;
  for (size_t done = 0; done < size; done += vorlix::ADLER_RUN) {
    for (const uint8_t byte : std::span(data + done, std::min(size - done, vorlix::ADLER_RUN))) {
      s1 += byte;
      s2 += s1;
    }
    s1 %= vorlix::ADLER_MODULUS;
    s2 %= vorlix::ADLER_MODULUS;
  }
  *adler = s2 << 16 | s1;
}
