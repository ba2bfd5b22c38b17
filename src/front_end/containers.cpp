/*
 * Puts the bytes of a container around a Deflate stream. The checksum is taken from the input, the
 * header is appended before the stream and the trailer after it, and the three calls must be given
 * the same kind. A raw stream gets no bytes at all, and ZIP is handed on to its own functions.
 */
#include "front_end/containers.h"

#include <chrono>

#include "vorlix.h"

namespace vorlix {
namespace {

constexpr uint8_t GZIP_HAS_NAME = 0x08;
constexpr uint8_t GZIP_SLOWEST_METHOD = 2;
constexpr uint8_t GZIP_OS_UNIX = 3;

// An earlier time keeps its day and time of day, in 1970.
int64_t not_before_1970(int64_t seconds) {
  namespace chrono = std::chrono;
  // The calendar types cannot express an earlier year, so a time before this day becomes 0.
  constexpr chrono::sys_days FIRST_DAY = chrono::year::min() / 1 / 1;
  const chrono::sys_seconds time{chrono::seconds{seconds}};
  if (seconds >= 0) return seconds;
  if (time < FIRST_DAY) return 0;
  // floor rounds towards the past, so the time of day is not negative. One second before 1970 is
  // 23:59:59 on December 31, and comes out as 31535999, the same moment at the end of 1970.
  const auto day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date = day;
  // 1970 has no February 29; the conversion to days turns it into March 1.
  const chrono::sys_days moved = chrono::year{1970} / date.month() / date.day();
  return (moved + (time - day)).time_since_epoch().count();
}

void write_gzip_header(const Member& member, bool with_name, OutputBuffer* output) {
  // The two magic bytes of gzip, then 8 for Deflate.
  output->append("\x1F\x8B\x08");
  output->append_le(with_name ? GZIP_HAS_NAME : 0, 1);
  // An unknown time is written as 0, which gzip reads as no time stamp.
  output->append_le(static_cast<uint64_t>(not_before_1970(member.modified.value_or(0))), 4);
  output->append_le(GZIP_SLOWEST_METHOD, 1);
  output->append_le(GZIP_OS_UNIX, 1);
  if (!with_name) return;
  output->append(member.name);
  // The name has no length field; a zero byte ends it.
  output->append_le(0, 1);
}

}  // namespace

std::string_view container_extension(ContainerKind kind) {
  switch (kind) {
    case CONTAINER_ZLIB: return ".zlib";
    case CONTAINER_RAW: return ".deflate";
    case CONTAINER_ZIP: return ".zip";
    default: return ".gz";
  }
}

uint32_t container_checksum(ContainerKind kind, std::span<const uint8_t> input) {
  uint32_t state = 0;
  if (kind == CONTAINER_ZLIB) {
    // Adler-32 starts from 1, the CRC from 0. A raw stream has no checksum, so its input is not
    // read.
    state = 1;
    adler32u(input.data(), input.size(), &state);
  } else if (kind != CONTAINER_RAW) {
    CRCu(input.data(), input.size(), &state);
  }
  return state;
}

void write_container_header(ContainerKind kind, const Member& member, OutputBuffer* output) {
  switch (kind) {
    case CONTAINER_GZIP:
    case CONTAINER_GZIP_NAME: write_gzip_header(member, kind == CONTAINER_GZIP_NAME, output); break;
    // Zlib wants these two bytes, read as one big-endian number, to be a multiple of 31: 0x78DA is
    // 30938, or 31 * 998.
    case CONTAINER_ZLIB: output->append("\x78\xDA"); break;
    case CONTAINER_RAW: break;
    case CONTAINER_ZIP: write_zip_local_header(member, output); break;
  }
}

void write_container_trailer(ContainerKind kind, const Member& member, ZipDirectory* directory,
                             OutputBuffer* output) {
  switch (kind) {
    case CONTAINER_GZIP:
    case CONTAINER_GZIP_NAME:
      output->append_le(member.checksum, 4);
      // Gzip defines this field as the input size modulo 2^32.
      output->append_le(member.size, 4);
      break;
    // Zlib stores its checksum with the high byte first, so it is swapped before the little-endian
    // write: 0x11223344 goes out as 11 22 33 44.
    case CONTAINER_ZLIB: output->append_le(__builtin_bswap32(member.checksum), 4); break;
    case CONTAINER_RAW: break;
    case CONTAINER_ZIP: finish_zip_entry(member, directory, output); break;
  }
}

}  // namespace vorlix
