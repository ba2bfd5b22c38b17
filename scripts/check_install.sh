#!/usr/bin/env bash
# Installs into a temporary directory, then builds and runs the README's C example against that.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/packages.sh
require_packages "${BUILD_PACKAGES[@]}" pkg-config python3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
cmake --install build/release --prefix "$scratch/prefix"
sed -n '/^```c$/,/^```$/{/^```/!p}' README.md >"$scratch/example.c"

cd "$scratch"
PKG_CONFIG_PATH=$(dirname "$(find prefix -name vorlix.pc)")
export PKG_CONFIG_PATH
cc -Wall -Wextra -Werror example.c $(pkg-config --cflags --libs vorlix) -o example
LD_LIBRARY_PATH=$(pkg-config --variable=libdir vorlix) ./example >example.deflate
python3 -c 'import sys, zlib; print(zlib.decompress(sys.stdin.buffer.read(), -15).decode())' \
  <example.deflate | grep 'to be or not to be'
prefix/bin/vorlixr-max --v0 --c example.c | gzip -d | cmp - example.c
