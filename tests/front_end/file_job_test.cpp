#include "front_end/file_job.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <future>

#include "support/scratch_directory.h"

namespace {

// The linker has these run just before the product opens, reads or renames a file.
std::function<void()> g_on_open;
std::function<void()> g_on_read;
std::function<void()> g_on_rename;
bool g_closes_fail = false;

// How a mounted folder may differ from a local one.
struct Mount {
  int (*rename)(const char* from, const char* to) = nullptr;
  int busy_error = 0;     // For renaming or removing an open file.
  int late_refusals = 0;  // How often that error still comes once the file is closed.
};
Mount g_mount;

bool is_open(const char* path) {
  namespace fs = std::filesystem;
  for (const fs::path& descriptor : fs::directory_iterator("/proc/self/fd")) {
    if (std::error_code ignored; fs::equivalent(descriptor, path, ignored)) return true;
  }
  return false;
}

bool mount_refuses(const char* path) {
  const bool refuses = g_mount.busy_error != 0 && (is_open(path) || g_mount.late_refusals-- > 0);
  if (refuses) errno = g_mount.busy_error;
  return refuses;
}

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" {
decltype(fdopen) __real_fdopen;
decltype(fread) __real_fread;
decltype(rename) __real_rename;
decltype(fclose) __real_fclose;
decltype(unlink) __real_unlink;

FILE* __wrap_fdopen(int descriptor, const char* mode) {
  if (g_on_open) g_on_open();
  return __real_fdopen(descriptor, mode);
}

size_t __wrap_fread(void* into, size_t size, size_t count, FILE* file) {
  if (g_on_read) g_on_read();
  return __real_fread(into, size, count, file);
}

int __wrap_rename(const char* from, const char* to) {
  if (g_on_rename) g_on_rename();
  if (mount_refuses(from)) return -1;
  return g_mount.rename ? g_mount.rename(from, to) : __real_rename(from, to);
}

int __wrap_unlink(const char* path) { return mount_refuses(path) ? -1 : __real_unlink(path); }

int __wrap_fclose(FILE* file) { return __real_fclose(file) != 0 || g_closes_fail ? EOF : 0; }
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

namespace vorlix::test {
namespace {

JobResult run_job(const char* container, ZipDirectory* archive, TemporaryFile* temp) {
  const Settings settings = parse_command_line(std::array{"--v0", container});
  return compress_file(settings, {.path = "f", .target = temp, .name = "f"}, archive);
}

TemporaryFile written_for(const char* final_path) {
  TemporaryFile temp(final_path);
  write_output_at(&temp, bytes_of("whole"), 0);
  return temp;
}

TEST(FileJob, GoesByTheSizeThatItLoaded) {
  const ScratchDirectory scratch;
  for (const uint8_t new_size : {0, 30, 200}) {
    write_file("f", prose(100));
    g_on_open = [=, opened = 0]() mutable {
      if (++opened == 2) fs::resize_file("f", new_size);
    };
    ZipDirectory unused;
    TemporaryFile temp("out");
    const JobResult result = run_job("--gzip", &unused, &temp);
    g_on_open = nullptr;
    EXPECT_EQ(result, new_size == 0 ? JobResult::REJECTED : JobResult::WRITTEN);
    if (new_size != 0) {
      EXPECT_EQ(read_file("out.vorlix").end()[-4], new_size);
    }
  }
}

TEST(FileJob, RejectsAnInputThatEndsEarly) {
  const ScratchDirectory scratch;
  write_file("f", prose(100000));
  g_on_read = [] { fs::resize_file("f", 99999); };
  ZipDirectory unused;
  TemporaryFile temp("out");
  EXPECT_EQ(run_job("--gzip", &unused, &temp), JobResult::REJECTED);
  g_on_read = nullptr;
}

TEST(FileJob, WritesNothingOfAnEntryThatWouldWrapACounter) {
  const ScratchDirectory scratch;
  write_file("f", noise(1000));
  TemporaryFile temp("out");
  ZipDirectory full;
  full.entry_count = 65535;
  EXPECT_EQ(run_job("--zip", &full, &temp), JobResult::REJECTED);

  // There is room for the file, but its stream is five bytes longer.
  ZipDirectory nearly_full;
  nearly_full.next_local_offset = UINT32_MAX - 1000 - 2 - 98;
  EXPECT_EQ(run_job("--zip", &nearly_full, &temp), JobResult::REJECTED);
  EXPECT_EQ(nearly_full.entry_count, 0);
  EXPECT_FALSE(fs::exists("out.vorlix"));
}

TEST(TemporaryFileDeathTest, IsNeitherWrittenNorRenamedThroughALink) {
  const ScratchDirectory scratch;
  write_file("victim", bytes_of("untouched"));
  for (const bool symbolic : {true, false}) {
    TemporaryFile temp = written_for("out");
    fs::rename("out.vorlix", "own");
    symbolic ? fs::create_symlink("own", "out.vorlix")
             : fs::create_hard_link("victim", "out.vorlix");
    write_output_at(&temp, bytes_of("some"), 5);
    EXPECT_EQ(read_file("own"), bytes_of("wholesome"));
    EXPECT_EXIT(finalize_output(std::move(temp)), testing::ExitedWithCode(1), "Can't write");
    EXPECT_TRUE(fs::exists("out.vorlix") && !fs::exists("out"));
  }
  EXPECT_EQ(read_file("victim"), bytes_of("untouched"));
}

TEST(TemporaryFileDeathTest, IsNotRenamedIfItFailsToClose) {
  const ScratchDirectory scratch;
  EXPECT_EXIT((g_closes_fail = true, finalize_output(written_for("out"))),
              testing::ExitedWithCode(1), "Can't write");
  EXPECT_FALSE(fs::exists("out"));
}

TEST(TemporaryFileDeathTest, IsNoSuccessIfAnotherFileSlipsIntoTheRename) {
  const ScratchDirectory scratch;
  g_on_rename = [] {
    fs::remove("out.vorlix");
    write_file("out.vorlix", bytes_of("another"));
  };
  EXPECT_EXIT(finalize_output(written_for("out")), testing::ExitedWithCode(1), "Can't write");
  g_on_rename = nullptr;
}

TEST(TemporaryFile, ReplacesALeftoverAndIsPublishedOnAMountedFolder) {
  const auto copy_and_remove = [](const char* from, const char* to) {
    fs::copy_file(from, to);
    return __real_unlink(from);
  };
  const auto hide = [](const char* from, const char*) { return __real_rename(from, "hidden"); };
  const std::pair<Mount, const char*> cases[] = {
      {{.rename = copy_and_remove}, "out"},
      {{.rename = hide}, "hidden"},  // The new name cannot be found yet.
      {{.busy_error = EBUSY}, "out"},
      {{.busy_error = ETXTBSY}, "out"},
      {{.busy_error = EBUSY, .late_refusals = 2}, "out"},
  };
  for (const auto& [mount, published] : cases) {
    const ScratchDirectory scratch;
    write_file("out.vorlix", bytes_of("left over"));
    g_mount = mount;
    EXPECT_EQ(finalize_output(written_for("out")), Finalized::MOVED);
    g_mount = {};
    EXPECT_EQ(read_file(published), bytes_of("whole"));
    EXPECT_FALSE(fs::exists("out.vorlix"));
  }
}

TEST(TemporaryFile, KeepsItsNameIfTheMountStaysBusy) {
  const ScratchDirectory scratch;
  g_mount = {.busy_error = EBUSY, .late_refusals = 100};
  EXPECT_EQ(finalize_output(written_for("out")), Finalized::FAILED);
  g_mount = {};
  EXPECT_EQ(read_file("out.vorlix"), bytes_of("whole"));
}

TEST(TemporaryFile, IsLeftAloneByAnotherRunBetweenTheCheckAndTheRename) {
  const ScratchDirectory scratch;
  std::future<TemporaryFile> other;
  g_on_rename = [&] {
    other = std::async(std::launch::async, written_for, "out");
    other.wait_for(std::chrono::milliseconds(100));  // Its chance to do harm.
  };
  EXPECT_EQ(finalize_output(written_for("out")), Finalized::MOVED);
  g_on_rename = nullptr;
  EXPECT_TRUE(platform::has_name(other.get().file.get(), "out.vorlix"));
}

TEST(TemporaryFile, IsCreatedOnlyWhereNothingHasTheName) {
  const ScratchDirectory scratch;
  write_file("file", {});
  fs::create_symlink("nowhere", "link");
  EXPECT_FALSE(platform::create_new_file("file"));
  EXPECT_FALSE(platform::create_new_file("link"));
}

}  // namespace
}  // namespace vorlix::test
