#include "front_end/zip_container.h"

#include <algorithm>

#include "front_end/utf8.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

constexpr uint64_t LOCAL_HEADER_SIZE = 30;
constexpr uint64_t CENTRAL_RECORD_SIZE = 46;
constexpr uint64_t END_RECORD_SIZE = 22;
constexpr uint64_t MAX_16_BITS = 0xFFFF;
constexpr uint64_t MAX_32_BITS = 0xFFFFFFFF;

constexpr unsigned VERSION_2_0 = 20;
constexpr unsigned FLAG_MAXIMUM_COMPRESSION = 0x0002;
constexpr unsigned METHOD_DEFLATE = 8;
constexpr unsigned ATTRIBUTE_ARCHIVE = 0x20;

// What an entry says of where it was made, which decides how its name is read.
struct Origin {
  unsigned flags;
  unsigned host;
  uint32_t mode;
};

constexpr Origin MS_DOS = {.flags = 0, .host = 0, .mode = 0};

// The flag alone is not enough: unzip ignores it for MS-DOS, and makes an unreadable file of a Unix
// entry that has no mode.
constexpr Origin UNIX_UTF8 = {.flags = 0x0800, .host = 3, .mode = 0100644};

Origin origin_for(std::string_view name) {
  return !is_ascii(name) && is_utf8(name) ? UNIX_UTF8 : MS_DOS;
}

// In the years of std::tm, which count from 1900.
constexpr int FIRST_DOS_YEAR = 80;
constexpr int LAST_DOS_YEAR = 207;

constexpr uint32_t dos_time(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<uint32_t>(year - FIRST_DOS_YEAR) << 25 |
         static_cast<uint32_t>(month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2);
}

// An earlier time keeps its day and time of day, in 1980.
uint32_t dos_time_of(std::optional<int64_t> modified) {
  const auto time = modified ? platform::local_calendar_time(*modified) : std::nullopt;
  if (!time) return dos_time(FIRST_DOS_YEAR, 1, 1, 0, 0, 0);
  if (time->tm_year > LAST_DOS_YEAR) return dos_time(LAST_DOS_YEAR, 12, 31, 23, 59, 59);
  return dos_time(std::max(time->tm_year, FIRST_DOS_YEAR), time->tm_mon + 1, time->tm_mday,
                  time->tm_hour, time->tm_min, time->tm_sec);
}

// The fields that a local header and a central record have in common.
void write_entry_fields(const Member& member, OutputBuffer* output) {
  output->append_le(VERSION_2_0, 2);
  output->append_le(FLAG_MAXIMUM_COMPRESSION | origin_for(member.name).flags, 2);
  output->append_le(METHOD_DEFLATE, 2);
  output->append_le(dos_time_of(member.modified), 4);
  output->append_le(member.checksum, 4);
  output->append_le(member.deflate_size, 4);
  output->append_le(member.size, 4);
  output->append_le(member.name.size(), 2);
  output->append_le(0, 2);  // No extra field.
}

void write_central_record(const Member& member, uint32_t local_offset, OutputBuffer* output) {
  const Origin origin = origin_for(member.name);
  output->append("PK\1\2");
  output->append_le(origin.host << 8 | VERSION_2_0, 2);
  write_entry_fields(member, output);
  output->append_le(0, 6);  // No comment, disk 0, no internal attributes.
  output->append_le(origin.mode << 16 | ATTRIBUTE_ARCHIVE, 4);
  output->append_le(local_offset, 4);
  output->append(member.name);
}

void write_end_record(const ZipDirectory& directory, OutputBuffer* output) {
  output->append("PK\5\6");
  output->append_le(0, 4);  // There is only disk 0, so the count is given twice.
  output->append_le(directory.entry_count, 2);
  output->append_le(directory.entry_count, 2);
  output->append_le(directory.central_dir.out_size, 4);
  output->append_le(directory.next_local_offset, 4);
  output->append_le(0, 2);  // No comment.
}

// Whoever extracts the archive may be on a system where either is one.
constexpr std::string_view SEPARATORS = "/\\";

bool begins_with_drive(std::string_view path) {
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  return path.size() >= 2 && is_letter(path[0]) && path[1] == ':';
}

// How much to drop from the front of the path; doing so may uncover more.
size_t unsafe_prefix_length(std::string_view path) {
  if (begins_with_drive(path)) return 2;
  if (path.find_first_of(SEPARATORS) == 0) return 1;
  for (size_t start = 0, end = 0; start < path.size(); start = end + 1) {
    end = std::min(path.find_first_of(SEPARATORS, start), path.size());
    if (path.substr(start, end - start) == "..") return end;
  }
  return 0;
}

}  // namespace

Text zip_entry_name(std::string_view path) {
  while (const size_t unsafe = unsafe_prefix_length(path)) path.remove_prefix(unsafe);
  Text name(path);
  std::ranges::replace(name, platform::NATIVE_SEPARATOR, '/');
  return name;
}

bool zip_may_fit(const ZipDirectory& directory, size_t name_length, uint64_t data_size) {
  const uint64_t records = LOCAL_HEADER_SIZE + CENTRAL_RECORD_SIZE + END_RECORD_SIZE;
  return directory.entry_count < MAX_16_BITS && name_length <= MAX_16_BITS &&
         directory.next_local_offset + data_size + 2 * name_length + records <= MAX_32_BITS;
}

bool zip_fits(const ZipDirectory& directory, size_t name_length, uint64_t deflate_size) {
  return zip_may_fit(directory, name_length, deflate_size + directory.central_dir.out_size);
}

void write_zip_local_header(const Member& member, OutputBuffer* output) {
  output->append("PK\3\4");
  write_entry_fields(member, output);
  output->append(member.name);
}

void finish_zip_entry(const Member& member, ZipDirectory* directory, OutputBuffer* output) {
  OutputBuffer complete_header;
  write_zip_local_header(member, &complete_header);
  std::ranges::copy(complete_header.bytes(), output->out);

  write_central_record(member, directory->next_local_offset, &directory->central_dir);
  directory->next_local_offset += static_cast<uint32_t>(output->out_size);
  directory->total_input_size += member.size;
  ++directory->entry_count;
  output->append(directory->central_dir.bytes());
  write_end_record(*directory, output);
}

}  // namespace vorlix
