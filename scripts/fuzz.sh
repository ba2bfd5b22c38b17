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

# Not -fork, which skips a first input that crashes, and overlooks a hang that outlasts the run.
jobs=${2:-$(nproc)}
tests/fuzz_round_trip -max_total_time="${1:-60}" -jobs="$jobs" -workers="$jobs" -max_len=4000 \
  -timeout=120 -verbosity=0 -print_final_stats=1 -close_fd_mask=2 corpus ../../src/deflate_coding
