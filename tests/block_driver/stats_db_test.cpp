/*
 * Saves records with statsdb_save, reads them back with statsdb_load and inspects the file between
 * the two. The records built here share one mode, block size and CRC, so they all land on the same
 * path. That path is relative, and each test therefore first enters a scratch directory.
 */
#include "block_driver/stats_db.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>

#include "lz77_parsing/early_stop.h"
#include "support/scratch_directory.h"

namespace vorlix::test {
namespace {

// Follows from record_with: the CRC 0x0A1B2C3D gives four directories, mode 12 is c in
// hexadecimal, and the block size stands in decimal.
constexpr const char* PATH = "VorlixDB/0a/1b/2c/3d/c-65536.dat";

StatsDbRecord record_with(uint64_t largest_count, double cost = 1.5) {
  RestorePoint point = {.stats = {}, .iterations_done = 0x01020304};
  point.stats.counts.dist[31] = largest_count;
  point.stats.costs.dist[31] = cost;
  return {.mode = 12, .block_size = 65536, .crc = 0x0A1B2C3D, .restore_point = point};
}

// The record goes in with a restore point, so a failed load has to clear it.
bool loads() {
  StatsDbRecord record = record_with(0);
  const bool loaded = statsdb_load(&record);
  EXPECT_EQ(record.restore_point.has_value(), loaded);
  return loaded;
}

TEST(StatsDb, StoresCountsAsNarrowlyAsItCan) {
  const ScratchDirectory scratch;
  const struct {
    uint64_t count;
    uint8_t width;
  } cases[] = {{0, 0}, {255, 1}, {256, 2}, {uint64_t{1} << 32, 5}, {UINT64_MAX, 8}};
  for (const auto& c : cases) {
    const StatsDbRecord saved = record_with(c.count);
    ASSERT_TRUE(statsdb_save(saved));
    const Bytes file = read_file(PATH);
    // 2567 is 7 leading bytes plus 320 costs of 8 bytes. A largest count of 256 needs 2 bytes,
    // which adds 640.
    ASSERT_EQ(file.size(), 2567 + 320 * c.width);
    // The last four bytes are iterations_done, lowest byte first.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{1, 8, c.width, 4, 3, 2, 1}));

    // Starts from other values, so that equality can only come from the file.
    StatsDbRecord loaded = record_with(7, 0);
    ASSERT_TRUE(statsdb_load(&loaded));
    EXPECT_EQ(loaded.restore_point->stats.counts, saved.restore_point->stats.counts);
    EXPECT_EQ(loaded.restore_point->stats.costs, saved.restore_point->stats.costs);
  }
}

TEST(StatsDb, RefusesUnsoundRecords) {
  const ScratchDirectory scratch;
  EXPECT_FALSE(loads());
  // Saving accepts all of these; loading is what rejects them. The sound -1024.0 has to come last,
  // because its file is the basis of the damaged ones below.
  for (const double cost : {double{NAN}, -double{INFINITY}, 1024.5, -1024.5, -1024.0}) {
    ASSERT_TRUE(statsdb_save(record_with(0, cost)));
    EXPECT_EQ(loads(), cost == -1024) << cost;
  }
  const Bytes sound = read_file(PATH);
  // The zeros make the last three files longer than a record needs, so their leading bytes are
  // what gets them refused.
  for (const Bytes& file :
       {Bytes{}, Bytes(sound.begin(), sound.end() - 1), Bytes{2, 8} + Bytes(9000),
        Bytes{1, 4} + Bytes(9000), Bytes{1, 8, 9} + Bytes(9000)}) {
    write_file(PATH, file);
    EXPECT_FALSE(loads());
  }
}

TEST(StatsDb, ReplacesALinkOrAPipeWithoutOpeningIt) {
  const ScratchDirectory scratch;
  fs::create_directories(fs::path(PATH).parent_path());
  // Opening a pipe for reading would normally block until a writer came, so a load that opened it
  // could hang here.
  ASSERT_EQ(mkfifo(PATH, 0600), 0);
  EXPECT_FALSE(loads());
  EXPECT_TRUE(statsdb_save(record_with(1)) && loads());

  write_file("victim", bytes_of("untouched"));
  fs::remove(PATH);
  // The target is absolute because a relative one would be looked up from the link's own
  // directory.
  fs::create_symlink(fs::absolute("victim"), PATH);
  EXPECT_TRUE(statsdb_save(record_with(1)) && loads());
  EXPECT_EQ(read_file("victim"), bytes_of("untouched"));
}

TEST(StatsDb, KeepsTheOldRecordWhenItCannotOrMayNotWrite) {
  const ScratchDirectory scratch;
  ASSERT_TRUE(statsdb_save(record_with(1)));
  const Bytes old_record = read_file(PATH);

  rlimit unlimited{};
  getrlimit(RLIMIT_FSIZE, &unlimited);
  // Below the 2887 bytes of this record, so the write fails. The hard limit stays as it was, since
  // an ordinary process could not raise it again.
  const rlimit tight = {.rlim_cur = 1000, .rlim_max = unlimited.rlim_max};
  // By default this signal ends the process; when it is ignored, the write returns an error
  // instead.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  const bool saved = statsdb_save(record_with(2));
  setrlimit(RLIMIT_FSIZE, &unlimited);
  EXPECT_FALSE(saved);

  g_interrupted = true;
  EXPECT_FALSE(statsdb_save(record_with(3)));
  g_interrupted = false;

  EXPECT_EQ(read_file(PATH), old_record);
  // One entry means that the failed saves left no partial file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(PATH).parent_path()), {}), 1);
}

}  // namespace
}  // namespace vorlix::test
