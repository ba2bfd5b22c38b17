// Allocation that cannot fail. Hours of work may be at stake when memory runs out, so a refused
// request is reported and repeated every minute until it is granted.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace vorlix {

// A request for nothing gives null, and leaves the block of realloc_or_wait as it was.
void* malloc_or_wait(size_t size);
void* calloc_or_wait(size_t count, size_t size);
void* realloc_or_wait(void* block, size_t size);

struct Free {
  void operator()(void* block) const { std::free(block); }
};

// Plain data, or an array of it, from the functions above.
template <typename T>
using Owned = std::unique_ptr<T, Free>;

template <typename T>
Owned<T[]> allocate_array(size_t count) requires std::is_trivial_v<T> {
  return Owned<T[]>(static_cast<T*>(malloc_or_wait(count * sizeof(T))));
}

template <typename T>
Owned<T> allocate_zeroed() requires std::is_trivial_v<T> {
  return Owned<T>(static_cast<T*>(calloc_or_wait(1, sizeof(T))));
}

template <typename T>
void resize_array(Owned<T[]>* array, size_t count) requires std::is_trivial_v<T> {
  if (count == 0) return;
  array->reset(static_cast<T*>(realloc_or_wait(array->release(), count * sizeof(T))));
}

template <typename T>
struct RetryingAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;

  RetryingAllocator() = default;
  template <typename Other>
  explicit RetryingAllocator(const RetryingAllocator<Other>& /*other*/) {}

  T* allocate(size_t count) { return static_cast<T*>(malloc_or_wait(count * sizeof(T))); }
  void deallocate(T* block, size_t /*count*/) { std::free(block); }
  bool operator==(const RetryingAllocator&) const = default;
};

template <typename T>
using Vector = std::vector<T, RetryingAllocator<T>>;
using Text = std::basic_string<char, std::char_traits<char>, RetryingAllocator<char>>;

// Lengthens an array of the public interface, and returns its first new element. Such an array
// stores no capacity: its room is its count rounded up to a power of two.
template <typename T>
T* extend_growable(T** array, uint64_t* count, size_t added) {
  const size_t old_count = *count;
  *count += added;
  if (added != 0 && (old_count == 0 || *count > std::bit_ceil(old_count))) {
    void* block = old_count == 0 ? nullptr : *array;
    *array = static_cast<T*>(realloc_or_wait(block, std::bit_ceil(*count) * sizeof(T)));
  }
  return *array + old_count;
}

}  // namespace vorlix
