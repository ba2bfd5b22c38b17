#!/usr/bin/env bash
# Uses the library in both ways that the README gives: installed, by the README's own commands in an
# empty home directory, and as part of another CMake project.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/packages.sh
require_packages "${BUILD_PACKAGES[@]}" pkg-config python3 gzip
root=$PWD

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# readme_block TEXT: the README's block of code that holds the text.
readme_block() {
  awk -v text="$1" '
    /^```/ { if (inside && index(block, text)) { printf "%s", block; found = 1 }
             inside = !inside; block = ""; next }
    { block = block $0 "\n" }
    END { exit !found }' "$root/README.md"
}

check_example_output() {
  python3 -c 'import sys, zlib; print(zlib.decompress(sys.stdin.buffer.read(), -15).decode())' |
    grep 'to be or not to be'
}

readme_block 'int main' >"$scratch/example.c"
{
  readme_block 'cmake --install'
  echo 'cd ~'
  readme_block 'pkg-config'
  echo 'vorlixr-max --v0 example.c'
} >"$scratch/commands"
env -i HOME="$scratch" PATH="$PATH" bash -eu "$scratch/commands"

cd "$scratch"
check_example_output <example.deflate
gzip -dc example.c.gz | cmp - example.c
objdump -p example | grep -E 'NEEDED +libvorlix\.so\.[0-9]+$'

# A host that has tests of its own, no GoogleTest, and no build type.
cat >CMakeLists.txt <<'END'
cmake_minimum_required(VERSION 3.25)
project(Host C)
add_subdirectory(${VORLIX_SOURCE} vorlix)
if(CMAKE_BUILD_TYPE)
  message(FATAL_ERROR "The host's build type was changed")
endif()
add_executable(example example.c)
target_compile_options(example PRIVATE -Wall -Wextra -Werror)
target_link_libraries(example PRIVATE vorlix)
END
cmake -B host --no-warn-unused-cli -DVORLIX_SOURCE="$root" -DCMAKE_BUILD_TYPE= -DBUILD_TESTING=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
cmake --build host --target example --parallel "$(nproc)"
host/example | check_example_output
