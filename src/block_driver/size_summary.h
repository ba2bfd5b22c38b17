// The sizes and the ratio of a compression, for the user.
#pragma once

#include <cstdint>

namespace vorlix {

// A size of 0 gets no line. The ratio is that of `output_size`, or else of `deflate_size`.
void print_size_summary(uint32_t input_size, uint32_t output_size, uint32_t deflate_size);

}  // namespace vorlix
