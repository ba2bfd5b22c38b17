#!/usr/bin/env bash
# fuzz.sh [SECONDS] [JOBS]: fuzzes the round trip, by default for a minute on every core.
# The corpus and any input that fails are kept in build/fuzz.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/packages.sh
require_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" clang libclang-rt-dev

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"

# The project's own sources make good first inputs.
mkdir -p build/fuzz/corpus
cd build/fuzz
tests/fuzz_round_trip -max_total_time="${1:-60}" -fork="${2:-$(nproc)}" -max_len=4000 \
  -timeout=120 -ignore_timeouts=0 -ignore_ooms=0 -close_fd_mask=2 corpus ../../src/deflate_coding
