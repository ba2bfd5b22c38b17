#!/usr/bin/env bash
# Checks the formatting of all C and C++ files, and runs clang-tidy on the product.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/packages.sh
require_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" clang clang-format clang-tidy

find include src tests \( -name '*.h' -o -name '*.c' -o -name '*.cpp' \) -print0 |
  xargs -0 clang-format --dry-run --Werror

cmake --preset clang -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
find src -name '*.cpp' ! -name windows.cpp ! -name master_block_size.cpp -print0 |
  xargs -0 -n 1 -P "$(nproc)" clang-tidy -p build/clang --quiet
