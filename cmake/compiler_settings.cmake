set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# The output depends on the last bit of some sums, so the compiler may not fuse or reorder them.
add_compile_options(-ffp-contract=off)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
set(VORLIX_PRODUCT_OPTIONS -fno-exceptions -fno-rtti -Wconversion -Wold-style-cast)

# The build type for sanitizers: optimised, with assertions, and with the standard library's own.
set(CMAKE_C_FLAGS_CHECKED "-O2 -g1")
set(CMAKE_CXX_FLAGS_CHECKED "-O2 -g1 -D_GLIBCXX_ASSERTIONS")

set(VORLIX_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
if(VORLIX_SANITIZE)
  add_compile_options(-fsanitize=${VORLIX_SANITIZE} -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VORLIX_SANITIZE})
endif()
if(VORLIX_SANITIZE MATCHES fuzzer)
  # For speed: a compressor has no magic numbers to find by tracing comparisons, and the checks
  # make even the smallest functions look too large to inline.
  add_compile_options(-fno-sanitize-coverage=trace-cmp "SHELL:-mllvm -inline-threshold=1000")
endif()

if(MINGW)
  # This compiler does not align the stack for vectors wider than 16 bytes, yet assumes that it has.
  add_compile_options(-Wa,-muse-unaligned-vector-move)
endif()
