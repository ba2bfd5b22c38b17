// Starting the driver's threads. Work whose thread cannot be started runs on the calling thread,
// so a shortage of threads costs only time.
#pragma once

#include <algorithm>
#include <atomic>

#include "deflate_coding/allocators.h"
#include "platform/platform.h"
#include "vorlix.h"

namespace vorlix {

inline constexpr size_t MAX_SLOTS = 1024;

// A thread, not yet started, with the affinity mask that falls to its slot.
inline platform::Thread thread_for_slot(const CompressionOptions& options, size_t slot,
                                        void (*routine)(void*), void* argument) {
  platform::Thread thread;
  thread.routine = routine;
  thread.argument = argument;
  if (options.affinity_count != 0) {
    thread.affinity_mask = options.affinity_masks[slot % options.affinity_count];
  }
  return thread;
}

// Calls task(i) for each i below `count`, on up to the options' `threads` threads at once.
template <typename Task>
void for_each_in_parallel(const CompressionOptions& options, size_t count, Task task) {
  std::atomic<size_t> next = 0;
  auto take_tasks = [&] {
    for (size_t i = next++; i < count; i = next++) task(i);
  };
  const auto routine = [](void* work) { (*static_cast<decltype(take_tasks)*>(work))(); };

  const size_t slots = std::min({size_t{options.threads}, count, MAX_SLOTS});
  Vector<platform::Thread> threads(slots > 1 ? slots : 0);
  size_t started = 0;
  for (; started < threads.size(); ++started) {
    threads[started] = thread_for_slot(options, started, routine, &take_tasks);
    if (!platform::start_thread(&threads[started])) break;
  }
  if (started == 0) take_tasks();
  for (size_t i = 0; i < started; ++i) platform::join_thread(&threads[i]);
}

}  // namespace vorlix
