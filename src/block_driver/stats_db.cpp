/*
 * Keeps restore points on disk, one file for each combination of checksum, mode and block size.
 * Saving writes a temporary file next to the target and then puts it in the target's place, so a
 * failed write leaves an older record intact. Loading accepts a file only if its signature,
 * widths, costs and length hold up. Numbers are stored low byte first, whatever the machine's own
 * order.
 */
#include "block_driver/stats_db.h"

#include <cmath>

#include "deflate_coding/message_numbers.h"
#include "lz77_parsing/early_stop.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

constexpr uint64_t SIGNATURE = 0x0801;
constexpr size_t SIGNATURE_BYTES = 2;

// Far above any real cost, and low enough that every path costs less than UNREACHED_COST.
constexpr double LARGEST_COST = 1024;

constexpr unsigned TEMPORARY_NAME_TRIES = 100;

using Path = std::array<char, 80>;

// A checksum of 0x12345678, mode 3 and size 1000 give VorlixDB/12/34/56/78/3-1000.dat.
Path record_path(const StatsDbRecord& record) {
  const uint32_t crc = record.crc;
  Path path{};
  std::snprintf(path.data(), path.size(), "VorlixDB/%02x/%02x/%02x/%02x/%x-%u.dat", crc >> 24,
                (crc >> 16) & 0xFF, (crc >> 8) & 0xFF, crc & 0xFF, record.mode,
                low32(record.block_size));
  return path;
}

// Works on its own copy, ending it at each slash in turn, so that parents are made before
// children. Failures are ignored here, because creating the file will then fail.
void make_parent_directories(Path path) {
  for (char& letter : path) {
    if (letter != '/') continue;
    letter = '\0';
    platform::make_directory(path.data());
    letter = '/';
  }
}

platform::File create_sibling(const Path& path, Path* sibling) {
  for (unsigned i = 0; i < TEMPORARY_NAME_TRIES; ++i) {
    // The process number keeps concurrent processes apart, and the counter steps past names that
    // cannot be created.
    std::snprintf(sibling->data(), sibling->size(), "%.48s.%x-%x.tmp", path.data(),
                  platform::process_id(), i);
    if (platform::File file = platform::create_new_file(sibling->data())) return file;
  }
  return nullptr;
}

// In the order of the file.
template <typename Table, typename Visit>
void for_each_symbol(Table& table, Visit visit) {
  for (auto& value : table.litlen) visit(value);
  for (auto& value : table.dist) visit(value);
}

void write_sized_uint(uint64_t value, size_t width, std::FILE* file) {
  for (size_t i = 0; i < width; ++i) std::fputc(static_cast<uint8_t>(value >> (8 * i)), file);
}

// A short read shows in the file's end or error flag.
uint64_t read_sized_uint(size_t width, std::FILE* file) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    // At the end of the file this yields 0xFF bytes, so the flags must be checked before the value
    // is believed.
    value |= uint64_t{static_cast<uint8_t>(std::fgetc(file))} << (8 * i);
  }
  return value;
}

// The layout is signature, count width, iterations, counts, then costs as raw 8-byte doubles. The
// counts share the smallest width that holds the largest: 300 needs 2 bytes, and all zeros need
// none.
bool write_and_close(const RestorePoint& point, platform::File owner) {
  std::FILE* file = owner.get();
  uint64_t largest = 0;
  for_each_symbol(point.stats.counts, [&](uint64_t count) { largest = std::max(largest, count); });
  const size_t width = (static_cast<size_t>(std::bit_width(largest)) + 7) / 8;

  write_sized_uint(SIGNATURE, SIGNATURE_BYTES, file);
  write_sized_uint(width, 1, file);
  write_sized_uint(point.iterations_done, sizeof(uint32_t), file);
  for_each_symbol(point.stats.counts,
                  [&](uint64_t count) { write_sized_uint(count, width, file); });
  for_each_symbol(point.stats.costs, [&](double cost) {
    write_sized_uint(std::bit_cast<uint64_t>(cost), sizeof cost, file);
  });
  // Closing flushes the buffer and can fail too, so its result counts. The release keeps the owner
  // from closing the file again.
  return std::ferror(file) == 0 && std::fclose(owner.release()) == 0;
}

std::optional<RestorePoint> read_restore_point(std::FILE* file) {
  if (read_sized_uint(SIGNATURE_BYTES, file) != SIGNATURE) return std::nullopt;
  const size_t width = read_sized_uint(1, file);
  // A greater width would shift beyond the 64 bits of the value.
  if (width > sizeof(uint64_t)) return std::nullopt;

  RestorePoint point{};
  bool sound = true;
  point.iterations_done = low32(read_sized_uint(sizeof(uint32_t), file));
  for_each_symbol(point.stats.counts,
                  [&](uint64_t& count) { count = read_sized_uint(width, file); });
  for_each_symbol(point.stats.costs, [&](double& cost) {
    cost = std::bit_cast<double>(read_sized_uint(sizeof cost, file));
    sound = sound && std::abs(cost) <= LARGEST_COST;  // False for a NaN too.
  });
  // The end flag is set only by reading past the end, so it marks a file that is too short.
  if (!sound || std::feof(file) != 0 || std::ferror(file) != 0) return std::nullopt;
  return point;
}

}  // namespace

bool statsdb_save(const StatsDbRecord& record) {
  // An interrupted run leaves the stored record as it was.
  if (!record.restore_point || g_interrupted) return false;
  const Path path = record_path(record);
  make_parent_directories(path);

  Path sibling;
  platform::File file = create_sibling(path, &sibling);
  if (!file) return false;
  const bool written = write_and_close(*record.restore_point, std::move(file));
  // The file is complete and closed before it takes the final name.
  if (written && platform::replace_file(sibling.data(), path.data())) return true;
  platform::remove_file(sibling.data());
  return false;
}

bool statsdb_load(StatsDbRecord* record) {
  // Cleared first, so that a failed load does not leave an old point behind.
  record->restore_point.reset();
  const Path path = record_path(*record);
  const auto status = platform::file_status(path.data());
  if (!status || status->kind != platform::FileKind::REGULAR) return false;
  if (const platform::File file = platform::open_for_reading(path.data())) {
    record->restore_point = read_restore_point(file.get());
  }
  return record->restore_point.has_value();
}

}  // namespace vorlix
