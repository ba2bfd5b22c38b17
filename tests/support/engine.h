// Calling the engine from a test.
#pragma once

#include "deflate_coding/options.h"
#include "deflate_coding/output_buffer.h"
#include "support/inputs.h"

namespace vorlix::test {

// The last byte counts only up to bit_pos, where 0 means it is full: 2 bytes with bit_pos 3 give
// 16 - 5 = 11 bits, and with bit_pos 0 they give 16.
inline uint64_t bits_in(const OutputBuffer& sink) {
  return 8 * sink.out_size - (8 - sink.bit_pos) % 8;
}

inline CompressionOptions quiet_options(uint32_t mode_flags = 0, uint32_t threads = 0) {
  CompressionOptions options = DEFAULT_OPTIONS;
  options.verbose = 0;
  options.mode_flags = mode_flags;
  options.threads = threads;
  return options;
}

using Starts = std::vector<uint64_t>;

struct Compressed {
  Bytes stream;
  Starts starts;
};

inline Compressed compress(const Bytes& input, const CompressionOptions& options, int btype = 2,
                           const Starts& manual = {}, bool auto_between = false) {
  SplitPoints list = {.points = nullptr, .count = 0, .auto_between = auto_between ? 1 : 0};
  std::ranges::copy(manual, extend_growable(&list.points, &list.count, manual.size()));
  OutputBuffer sink;
  VorlixDeflate(&options, btype, 1, input.data(), input.size(), &sink.bit_pos, &sink.out,
                &sink.out_size, &list);
  // The engine gets the list by address and may change points and count, so ownership is taken
  // only after the call; used then holds the array until the starts are copied out.
  const Owned<uint64_t[]> used(list.points);
  return {{sink.out, sink.out + sink.out_size}, {used.get(), used.get() + list.count}};
}

}  // namespace vorlix::test
