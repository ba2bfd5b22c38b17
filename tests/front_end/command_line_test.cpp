#include "front_end/command_line.h"

#include <gtest/gtest.h>

namespace vorlix::test {
namespace {

Settings parse(const std::vector<const char*>& arguments) { return parse_command_line(arguments); }

template <auto FIELD>
uint64_t field(const Settings& settings) {
  return settings.options.*FIELD;
}

TEST(CommandLine, ReadsNumbersAndSwitches) {
  using O = CompressionOptions;
  const struct {
    const char* argument;
    uint64_t (*read)(const Settings&);
    uint64_t value;
  } cases[] = {
      {"--i15x", field<&O::iterations>, 15},
      {"--i0", field<&O::iterations>, 0},
      {"--i4294967297", field<&O::iterations>, 2147483647},
      {"--i2147483648", field<&O::iterations>, 2147483647},
      {"--i-3", field<&O::iterations>, 15},
      {"-i3", field<&O::iterations>, 15},
      {"--t", field<&O::threads>, 1},
      {"--t0", field<&O::threads>, 0},
      {"--v6", field<&O::verbose>, 6},
      {"--mb0", field<&O::max_blocks>, 0},
      {"--mls0", field<&O::length_score_distance>, 1},
      {"--mui7", field<&O::max_unsuccessful_iterations>, 7},
      {"--bsr1", field<&O::split_probe_count>, 2},
      {"--rm0", field<&O::random_modulo>, 1},
      {"--pass4", field<&O::recompress_passes>, 4},
      {"--sb99999999999999999999", field<&O::byte_search_threshold>, 2147483647},
      {"--si0", field<&O::stats_weight>, 1},
      {"--si150", field<&O::stats_weight>, 149},
      {"--rw65539", field<&O::random_seeds>, 0x30002},
      {"--rz65536", field<&O::random_seeds>, 0x10001},
      {"--slowdynx", field<&O::slowdyn_mui>, 5},
      {"--slowdyn0", field<&O::slowdyn_mui>, 0},
      {"--testrec", field<&O::testrec_mui>, 20},
      {"--testrec3", field<&O::testrec_mui>, 3},
      {"--testrecx", field<&O::mode_flags>, MODE_TEST_REC},
      {"--lazy", field<&O::mode_flags>, MODE_LAZY},
      {"--ohh", field<&O::mode_flags>, MODE_OHH},
      {"--rc", field<&O::mode_flags>, MODE_RC},
      {"--brotli", field<&O::mode_flags>, MODE_BROTLI},
      {"--cmwc", field<&O::mode_flags>, MODE_CMWC},
      {"--slowfix", field<&O::mode_flags>, MODE_SLOW_FIX},
      {"--maxrec", field<&O::mode_flags>, MODE_MAX_REC},
      {"--lazyx", field<&O::mode_flags>, 0},
      {"---h", field<&O::mode_flags>, 0},
      {"-", field<&O::mode_flags>, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(parse({c.argument})), c.value) << c.argument;
}

TEST(CommandLine, ReadsAffinityLists) {
  const struct {
    const char* argument;
    std::vector<uint64_t> masks;
  } cases[] = {{"--aff1,,3", {1, 0, 3}}, {"--aff5,", {5}}, {"--aff1a2", {102}}, {"--aff,1", {9}}};
  for (const auto& c : cases) {
    const Settings settings = parse({"--aff9", c.argument});
    const uint64_t* masks = settings.options.affinity_masks;
    EXPECT_EQ(std::vector(masks, masks + settings.options.affinity_count), c.masks);
  }
}

}  // namespace
}  // namespace vorlix::test
