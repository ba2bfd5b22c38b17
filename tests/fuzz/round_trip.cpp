// Whatever the options, the block starts and the database hold, zlib must restore the input.
#include <fuzzer/FuzzedDataProvider.h>

#include "block_driver/checksums.h"
#include "block_driver/master_block_size.h"
#include "support/engine.h"
#include "support/inflate.h"
#include "support/scratch_directory.h"

namespace vorlix::test {
namespace {

// Every field may leave its range; only what multiplies the time is kept small.
CompressionOptions draw_options(FuzzedDataProvider* source) {
  const auto draw = [&](int least, int most) {
    return source->ConsumeIntegralInRange(least, most);
  };
  CompressionOptions options = quiet_options(draw(0, 0x7FF), draw(0, 3));
  options.verbose = draw(-1, 7);
  options.iterations = draw(1, has_mode(options, MODE_ALL) ? 2 : 12);
  options.block_splitting = draw(0, 7);
  options.max_blocks = draw(-1, 4);
  options.length_score_distance = draw(-1, 2000);
  options.split_probe_count = draw(-1, 12);
  options.random_seeds = source->ConsumeIntegral<uint32_t>();
  options.random_modulo = draw(-1, 4);
  options.recompress_passes = draw(-1, 2);
  options.stats_weight = draw(-5, 200);
  options.byte_search_threshold = draw(0, 60);
  options.testrec_mui = draw(1, 2);
  options.slowdyn_mui = draw(0, 15) == 15 && !has_mode(options, MODE_TEST_REC) ? 1 : 0;
  return options;
}

// Repeated to a record's length, as few inputs are that long.
Bytes draw_record(FuzzedDataProvider* source) {
  Bytes record =
      source->ConsumeBool() ? Bytes{1, 8, source->ConsumeIntegralInRange<uint8_t>(0, 9)} : Bytes{};
  const Bytes pattern = source->ConsumeBytes<uint8_t>(source->ConsumeIntegralInRange(0, 64));
  const size_t size = source->ConsumeIntegralInRange(0, 7) == 7 ? 100 : 5200;
  while (!pattern.empty() && record.size() < size) record = std::move(record) + pattern;
  return record;
}

// Where the first block's record belongs.
void plant_record(const Bytes& record, std::span<const uint8_t> block, uint32_t mode) {
  const uint32_t crc = crc32_update(0, block);
  std::array<char, 80> path{};
  std::snprintf(path.data(), path.size(), "VorlixDB/%02x/%02x/%02x/%02x/%x-%zu.dat", crc >> 24,
                crc >> 16 & 0xFF, crc >> 8 & 0xFF, crc & 0xFF, mode, block.size());
  fs::create_directories(fs::path(path.data()).parent_path());
  write_file(path.data(), record);
}

void check_round_trip(FuzzedDataProvider source) {
  const CompressionOptions options = draw_options(&source);
  const int btype = source.ConsumeIntegralInRange(0, 7);
  const bool auto_between = source.ConsumeBool();
  Starts starts(source.ConsumeIntegralInRange(0, 4));
  for (uint64_t& start : starts) start = source.ConsumeIntegralInRange(0, 4000);
  const Bytes record = has_mode(options, MODE_STATS_DB) ? draw_record(&source) : Bytes{};
  const Bytes input = source.ConsumeRemainingBytes<uint8_t>();
  if (input.empty()) return;

  std::optional<ScratchDirectory> scratch;
  if (has_mode(options, MODE_STATS_DB)) {
    scratch.emplace();
    size_t first_end = std::min(input.size(), MASTER_BLOCK_SIZE);
    for (const uint64_t start : starts) first_end = std::min(first_end, start);
    plant_record(record, {input.data(), first_end}, block_mode(options));
  }
  if (inflate_raw(compress(input, options, btype, starts, auto_between).stream) != input)
    std::abort();
}

}  // namespace
}  // namespace vorlix::test

// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorlix::test::check_round_trip({data, size});
  return 0;
}
