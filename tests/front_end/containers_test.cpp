#include "front_end/containers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorlix::test {
namespace {

uint32_t field_at(const OutputBuffer& output, size_t offset) {
  uint32_t field = 0;
  std::memcpy(&field, output.out + offset, sizeof field);
  return field;
}

uint32_t header_field(ContainerKind kind, std::optional<int64_t> modified, size_t offset) {
  OutputBuffer output;
  write_container_header(kind, {.name = "f", .modified = modified, .size = 1, .checksum = 0},
                         &output);
  return field_at(output, offset);
}

TEST(Containers, BringEveryTimeIntoTheirRange) {
  setenv("TZ", "UTC0", 1);
  const struct {
    std::optional<int64_t> modified;
    uint32_t gzip;
    uint32_t zip;
  } cases[] = {
      {1592228730, 1592228730, 0x50CF6DAF},  // 2020-06-15 13:45:30
      {172071930, 172071930, 0x00CF6DAF},    // The same day and time in 1975,
      {-301227270, 14305530, 0x00CF6DAF},    // and in 1960.
      {4354819200, 59851904, 0xFF9FBF7D},    // 2108-01-01
      {std::nullopt, 0, 0x00210000},        {INT64_MIN, 0, 0x00210000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(header_field(CONTAINER_GZIP, c.modified, 4), c.gzip);
    EXPECT_EQ(header_field(CONTAINER_ZIP, c.modified, 10), c.zip);
  }
}

TEST(Zip, EntryNamesCannotEscape) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a/b", "a/b"},    {"./a..b/..c", "./a..b/..c"},
      {"a\\b", "a\\b"},  {"//etc/x", "etc/x"},
      {"../x", "x"},     {"a/../b/..//c/d", "c/d"},
      {"a\\..\\x", "x"}, {"C:\\x", "x"},
      {"c:../x", "x"},   {"../D:/x", "x"},
      {"a/..", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(zip_entry_name(path), name) << path;
}

TEST(Zip, OnlyWellFormedNamesBeyondAsciiAreMarkedAsUtf8) {
  const struct {
    const char* name;
    bool marked;
  } cases[] = {
      {"a\x7F", false},
      {"caf\xC3\xA9s", true},
      {"\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", true},      // The first of each length.
      {"\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF", true},  // Beside the surrogates, and the last.
      {"caf\xE9 noir", false},                             // Latin-1.
      {"\xC3\xA9\xA9", false},                             // A byte too many,
      {"\xC3\xA9\xE6\x97", false},                         // and one too few.
      {"\xC1\xBF", false},                                 // Overlong.
      {"\xE0\x9F\xBF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},  // Surrogates.
      {"\xED\xBF\xBF", false},
      {"\xF4\x90\x80\x80", false},  // Beyond Unicode.
      {"\xF8\x88\x80\x80\x80", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    const Member member = {.name = c.name, .modified = 0, .size = 1, .checksum = 0};
    ZipDirectory directory;
    OutputBuffer output;
    write_zip_local_header(member, &output);
    finish_zip_entry(member, &directory, &output);
    EXPECT_EQ(field_at(output, 4), c.marked ? 0x0802'0014 : 0x0002'0014);
    EXPECT_EQ(field_at(directory.central_dir, 4), c.marked ? 0x0014'0314 : 0x0014'0014);
    EXPECT_EQ(field_at(directory.central_dir, 8), c.marked ? 0x0008'0802 : 0x0008'0002);
    EXPECT_EQ(field_at(directory.central_dir, 38), c.marked ? 0x81A4'0020 : 0x0000'0020);
  }
}

TEST(Zip, LimitsHoldToTheByte) {
  ZipDirectory directory;
  directory.next_local_offset = 1000;
  const uint64_t room = UINT32_MAX - 1000 - 2 * 5 - 98;
  EXPECT_TRUE(zip_fits(directory, 5, room));
  EXPECT_FALSE(zip_fits(directory, 5, room + 1));
  directory.central_dir.append("x");
  EXPECT_FALSE(zip_fits(directory, 5, room));
  EXPECT_TRUE(zip_fits(directory, 65535, 1));
  EXPECT_FALSE(zip_fits(directory, 65536, 1));
}

}  // namespace
}  // namespace vorlix::test
