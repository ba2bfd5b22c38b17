// The linker sends the engine's calls for memory, threads and sleep through the functions here.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>

#include "block_driver/worker_threads.h"
#include "support/engine.h"
#include "support/scratch_directory.h"

namespace {

// Refuses every so many requests.
struct Shortage {
  // Zero switches refusals off, and requests made meanwhile are not counted.
  std::atomic<unsigned> period = 0;
  std::atomic<unsigned> requests = 0;
  std::atomic<unsigned> refusals = 0;

  // The last term is there to count the refusal and is true whenever it is reached. With a period
  // of 2 and requests at 1, the next request becomes number 2 and is refused, and number 3 passes.
  // The counters are atomic because the engine's threads can ask at the same time.
  bool refuses() { return period != 0 && ++requests % period == 0 && ++refusals != 0; }
};

Shortage g_memory;
Shortage g_threads;
std::atomic<time_t> g_seconds_slept = 0;

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" {
// With the linker's wrap option, a call to malloc lands in __wrap_malloc, and the __real_ name
// reaches the function that was replaced.
decltype(malloc) __real_malloc;
decltype(calloc) __real_calloc;
decltype(realloc) __real_realloc;
decltype(pthread_create) __real_pthread_create;

void* __wrap_malloc(size_t size) { return g_memory.refuses() ? nullptr : __real_malloc(size); }

void* __wrap_calloc(size_t count, size_t size) {
  return g_memory.refuses() ? nullptr : __real_calloc(count, size);
}

void* __wrap_realloc(void* block, size_t size) {
  return g_memory.refuses() ? nullptr : __real_realloc(block, size);
}

// Returns at once and only adds up the whole seconds asked for, so waits of a minute cost the test
// no time.
int __wrap_nanosleep(const timespec* duration, timespec* /*left*/) {
  g_seconds_slept += duration->tv_sec;
  return 0;
}

int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                          void* (*routine)(void*), void* argument) {
  // pthread_create reports failure through its return value, not errno, and EAGAIN is its code for
  // too few resources.
  return g_threads.refuses() ? EAGAIN
                             : __real_pthread_create(thread, attributes, routine, argument);
}
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

namespace vorlix::test {
namespace {

TEST(Shortage, RefusedMemoryIsReportedAndAskedForAgainAMinuteLater) {
  const Bytes input = mixture();
  // Made before the shortage begins, as the stream to match.
  const Bytes expected = compress(input, quiet_options()).stream;

  testing::internal::CaptureStderr();
  g_memory.period = 2;
  // The next request becomes number 2 and is refused, so the first message must be about the 1234
  // bytes below.
  g_memory.requests = 1;
  const Owned<char[]> block = allocate_array<char>(1234);
  const Bytes stream = compress(input, quiet_options()).stream;
  g_memory.period = 0;
  const std::string messages = testing::internal::GetCapturedStderr();

  EXPECT_NE(block, nullptr);
  EXPECT_EQ(stream, expected);
  EXPECT_TRUE(messages.starts_with(" ERROR: Couldn't allocate 1234 bytes of memory!\n"));
  EXPECT_GT(g_memory.refusals, 100);
  // One line of output and sixty seconds of sleep for each refusal show that none was passed over
  // silently or retried without a wait.
  EXPECT_EQ(std::ranges::count(messages, '\n'), g_memory.refusals);
  EXPECT_EQ(g_seconds_slept, 60 * g_memory.refusals);
}

TEST(Shortage, WorkWithoutAThreadGivesTheSameStream) {
  const Bytes input = mixture();
  CompressionOptions options = quiet_options(MODE_ALL | MODE_STATS_DB | MODE_TEST_REC, 4);
  options.iterations = 2;
  options.max_blocks = 5;
  options.testrec_mui = 1;
  const auto stream_refusing_every = [&](unsigned period) {
    // A directory of its own for each run keeps the records saved by one from being loaded by the
    // next, which would change the work done.
    const ScratchDirectory scratch;
    g_threads.period = period;
    const Bytes stream = compress(input, options).stream;
    g_threads.period = 0;
    EXPECT_TRUE(fs::exists("VorlixDB"));
    return stream;
  };
  const Bytes expected = stream_refusing_every(0);
  // A period of 1 refuses all threads; 2 refuses every other one, which mixes work done with and
  // without a thread.
  EXPECT_EQ(stream_refusing_every(1), expected);
  EXPECT_EQ(stream_refusing_every(2), expected);
  EXPECT_GT(g_threads.refusals, 0);
}

TEST(Shortage, ProbeCountSearchAsksForABoundedNumberOfThreads) {
  CompressionOptions options = quiet_options(MODE_TEST_REC | MODE_NO_SPLIT_LAST, UINT32_MAX);
  options.max_blocks = 1;
  options.testrec_mui = 1;
  // When all requests are refused, the refusals count the requests. They restart from zero because
  // the test above leaves its own total behind.
  g_threads.period = 1;
  g_threads.refusals = 0;
  compress(prose(40), options);
  g_threads.period = 0;
  EXPECT_EQ(g_threads.refusals, 2 * MAX_SLOTS);  // The batch that improves, and one more.
}

}  // namespace
}  // namespace vorlix::test
