/*
 * Runs the C library's allocation calls through one retry loop, each passed in as a lambda that
 * can be called again, and prefers large pages for big blocks.
 */
#include "deflate_coding/allocators.h"

#include <cstdio>

#include "deflate_coding/message_numbers.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

constexpr uint32_t RETRY_INTERVAL_MS = 60'000;

// In a virtual machine, faulting in small pages can take a fifth of the whole time.
constexpr size_t LARGE_BLOCK_SIZE = size_t{2} << 20;

template <typename Attempt>
void* until_granted(size_t size, Attempt attempt) {
  // The C calls may answer a zero size with null, which the loop would take for a refusal and
  // repeat.
  if (size == 0) return nullptr;
  for (;;) {
    if (void* block = attempt()) {
      if (size >= LARGE_BLOCK_SIZE) platform::prefer_large_pages(block, size);
      return block;
    }
    std::fprintf(stderr, " ERROR: Couldn't allocate %u bytes of memory!\n", low32(size));
    platform::sleep_ms(RETRY_INTERVAL_MS);
  }
}

}  // namespace

void* malloc_or_wait(size_t size) {
  return until_granted(size, [=] { return std::malloc(size); });
}

void* calloc_or_wait(size_t count, size_t size) {
  return until_granted(count * size, [=] { return std::calloc(count, size); });
}

void* realloc_or_wait(void* block, size_t size) {
  // A refused realloc leaves the old block valid, so each retry can pass the same pointer.
  return until_granted(size, [=] { return std::realloc(block, size); });
}

}  // namespace vorlix
