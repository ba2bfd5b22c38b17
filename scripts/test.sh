#!/usr/bin/env bash
# test.sh [PRESET]: builds a preset of CMakePresets.json, by default "default", and runs its tests.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/packages.sh
preset=${1:-default}

packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
case $preset in
  clang) packages+=(clang) ;;
  windows) packages+=(g++-mingw-w64-x86-64-win32 wine wine64) ;;
esac
require_packages "${packages[@]}"

# The Windows programs are compared with a Linux one.
if [[ $preset == windows ]]; then
  cmake --preset release
  cmake --build --preset release --target vorlixr-128m --parallel "$(nproc)"
fi

cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)"
