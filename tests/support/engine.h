// Calling the engine from a test.
#pragma once

#include "deflate_coding/allocators.h"
#include "deflate_coding/bit_output.h"
#include "deflate_coding/options.h"
#include "support/inputs.h"

namespace vorlix::test {

struct Sink {
  uint8_t bit_pos = 0;
  uint8_t* out = nullptr;
  uint64_t out_size = 0;

  Sink() = default;
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { std::free(out); }

  BitOutput output() { return {&bit_pos, &out, &out_size}; }
  Bytes bytes() const { return {out, out + out_size}; }
  uint64_t bits() const { return 8 * out_size - (8 - bit_pos) % 8; }
};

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
  Sink sink;
  VorlixDeflate(&options, btype, 1, input.data(), input.size(), &sink.bit_pos, &sink.out,
                &sink.out_size, &list);
  const Owned<uint64_t[]> used(list.points);
  return {sink.bytes(), {used.get(), used.get() + list.count}};
}

}  // namespace vorlix::test
