/*
 * Prints the sizes to stderr, with the share of the input that was saved.
 */
#include "block_driver/size_summary.h"

#include <cstdio>

namespace vorlix {

void print_size_summary(uint32_t input_size, uint32_t output_size, uint32_t deflate_size) {
  // Nothing to report, and the ratio would divide by zero.
  if (input_size == 0) return;
  std::fprintf(stderr, "Input size: %u (%uK)                         \n", input_size,
               input_size >> 10);
  if (output_size != 0) {
    std::fprintf(stderr, "Output size: %u (%uK)\n", output_size, output_size >> 10);
  }
  if (deflate_size != 0) {
    std::fprintf(stderr, "Deflate size: %u (%uK)\n", deflate_size, deflate_size >> 10);
  }
  // 1000 bytes reduced to 250 give 75.000%; output larger than the input gives a negative ratio.
  const double size = output_size != 0 ? output_size : deflate_size;
  std::fprintf(stderr, "Ratio: %.3f%%\n\n", (1 - size / input_size) * 100);
}

}  // namespace vorlix
