#include "front_end/file_job.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scratch_directory.h"

namespace {

// The linker has this run whenever the product opens a file.
std::function<void()> g_on_open;

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" decltype(fdopen) __real_fdopen;
extern "C" FILE* __wrap_fdopen(int descriptor, const char* mode) {
  if (g_on_open) g_on_open();
  return __real_fdopen(descriptor, mode);
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

namespace vorlix::test {
namespace {

JobResult run_job(const char* container, ZipDirectory* archive) {
  const Settings settings = parse_command_line(std::array{"--v0", container});
  return compress_file(settings, {.path = "f", .temp_path = "out", .name = "f"}, archive);
}

TEST(FileJob, GoesByTheSizeThatItLoaded) {
  const ScratchDirectory scratch;
  for (const uint8_t new_size : {0, 30, 200}) {
    write_file("f", prose(100));
    g_on_open = [=, opened = 0]() mutable {
      if (++opened == 2) fs::resize_file("f", new_size);
    };
    ZipDirectory unused;
    const JobResult result = run_job("--gzip", &unused);
    g_on_open = nullptr;
    EXPECT_EQ(result, new_size == 0 ? JobResult::REJECTED : JobResult::WRITTEN);
    if (new_size != 0) {
      EXPECT_EQ(read_file("out").end()[-4], new_size);
    }
  }
}

TEST(FileJob, WritesNothingOfAnEntryThatWouldWrapACounter) {
  const ScratchDirectory scratch;
  write_file("f", noise(1000));
  ZipDirectory full;
  full.entry_count = 65535;
  EXPECT_EQ(run_job("--zip", &full), JobResult::REJECTED);

  // There is room for the file, but its stream is five bytes longer.
  ZipDirectory nearly_full;
  nearly_full.next_local_offset = UINT32_MAX - 1000 - 2 - 98;
  EXPECT_EQ(run_job("--zip", &nearly_full), JobResult::REJECTED);
  EXPECT_EQ(nearly_full.entry_count, 0);
  EXPECT_FALSE(fs::exists("out"));
}

TEST(FileJobDeathTest, NeverAddsAnEntryThroughALink) {
  const ScratchDirectory scratch;
  write_file("f", prose(100));
  write_file("victim", bytes_of("untouched"));
  ZipDirectory archive;
  ASSERT_EQ(run_job("--zip", &archive), JobResult::WRITTEN);
  for (const bool symbolic : {true, false}) {
    fs::remove("out");
    symbolic ? fs::create_symlink("victim", "out") : fs::create_hard_link("victim", "out");
    EXPECT_EXIT(run_job("--zip", &archive), testing::ExitedWithCode(1), "Can't write");
  }
  EXPECT_EQ(read_file("victim"), bytes_of("untouched"));
}

}  // namespace
}  // namespace vorlix::test
