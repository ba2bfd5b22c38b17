// A buffer that the engine can append to, and that frees itself.
#pragma once

#include <string_view>

#include "deflate_coding/allocators.h"
#include "deflate_coding/bit_output.h"

namespace vorlix {

struct OutputBuffer {
  uint8_t bit_pos = 0;
  uint8_t* out = nullptr;
  uint64_t out_size = 0;

  OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer() { std::free(out); }

  BitOutput output() { return {&bit_pos, &out, &out_size}; }
  std::span<uint8_t> bytes() const { return {out, out_size}; }

  void append(std::span<const uint8_t> more) { emit_bytes(more, output()); }

  void append(std::string_view text) {
    append({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }

  // The low `width` bytes of the value, least significant first.
  void append_le(uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
      const auto byte = static_cast<uint8_t>(value >> (8 * i));
      append({&byte, 1});
    }
  }
};

}  // namespace vorlix
