// The defaults of CompressionOptions, and the reading of its mode bits.
#pragma once

#include <algorithm>

#include "vorlix.h"

namespace vorlix {

inline constexpr CompressionOptions DEFAULT_OPTIONS = {
    .verbose = 2,
    .iterations = 15,
    .block_splitting = 1,
    .reserved = 0,
    .max_blocks = 15,
    .length_score_distance = 1024,
    .max_unsuccessful_iterations = 0,
    .split_probe_count = 9,
    .random_seeds = 0x10002,
    .random_modulo = 3,
    .recompress_passes = 0,
    .mode_flags = 0,
    .threads = 1,
    .stats_weight = 100,
    .affinity_masks = nullptr,
    .affinity_count = 0,
    .byte_search_threshold = 1024,
    .testrec_mui = 20,
    .slowdyn_mui = 0,
};

constexpr bool has_mode(const CompressionOptions& options, uint32_t bit) {
  return (options.mode_flags & bit) != 0;
}

constexpr uint32_t block_mode(const CompressionOptions& options) {
  return options.mode_flags & MODE_BITS;
}

constexpr CompressionOptions with_block_mode(CompressionOptions options, uint32_t mode) {
  options.mode_flags = (options.mode_flags & ~MODE_BITS) | mode;
  return options;
}

// Brings into range the settings with which the engine would divide by zero, never finish, or
// weigh statistics negatively.
constexpr CompressionOptions clamped(CompressionOptions options) {
  options.random_modulo = std::max(options.random_modulo, 1);
  if (static_cast<uint32_t>(options.split_probe_count) < 2) options.split_probe_count = 2;
  options.stats_weight = std::clamp(options.stats_weight, 1, 149);
  return options;
}

}  // namespace vorlix
