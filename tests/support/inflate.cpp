/*
 * Decodes a raw Deflate stream with zlib in 16 KiB steps and accepts it only if it ends exactly
 * where the input does.
 */
#include "support/inflate.h"

#define ZLIB_CONST
#include <zlib.h>

namespace vorlix::test {

std::optional<Bytes> inflate_raw(std::span<const uint8_t> stream) {
  constexpr size_t STEP = 1 << 14;
  z_stream state{};
  // Negative window bits select raw Deflate, without a zlib header or checksum.
  if (inflateInit2(&state, -MAX_WBITS) != Z_OK) return std::nullopt;
  state.next_in = stream.data();
  state.avail_in = stream.size();
  Bytes restored;
  int status = Z_OK;
  // Truncated input ends the loop too, as inflate returns Z_BUF_ERROR once it makes no progress.
  while (status == Z_OK) {
    restored.resize(state.total_out + STEP);
    state.next_out = &restored[state.total_out];
    state.avail_out = STEP;
    status = inflate(&state, Z_NO_FLUSH);
  }
  restored.resize(state.total_out);
  inflateEnd(&state);
  if (status != Z_STREAM_END || state.avail_in != 0) return std::nullopt;
  return restored;
}

}  // namespace vorlix::test
