#!/usr/bin/env bash
# run.sh [OPTIONS] FILE...: builds Vorlix if need be, and runs vorlixr-128m in the current directory.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/packages.sh"
build=$root/build/release

# Standard output is for compressed data and standard input for the overwrite prompt.
{
  require_packages "${BUILD_PACKAGES[@]}"
  [[ -f $build/Makefile ]] || cmake -S "$root" --preset release --log-level=WARNING
  cmake --build "$build" --target vorlixr-128m --parallel "$(nproc)" -- --quiet
} </dev/null >&2

exec "$build/bin/vorlixr-128m" "$@"
