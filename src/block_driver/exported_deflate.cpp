// The two exported compression functions: a C surface over deflate_part.
#include "block_driver/master_block_size.h"
#include "block_driver/part_driver.h"
#include "block_driver/size_summary.h"
#include "deflate_coding/message_numbers.h"
#include "deflate_coding/options.h"
#include "vorlix.h"

namespace vorlix {
namespace {

std::optional<ManualStarts> manual_starts_from(const SplitPoints* list) {
  // No value means automatic splitting. A non-null array with a count of 0 is different: it is a
  // manual list without starts.
  if (list == nullptr || list->points == nullptr) return std::nullopt;
  // The starts are copied, so the caller's array can be freed once the compression is over.
  ManualStarts manual = {.points = Cuts(list->points, list->points + list->count),
                         .auto_between = list->auto_between == 1};
  std::ranges::sort(manual.points);
  return manual;
}

DeflateRequest make_request(const CompressionOptions& options, int btype, const uint8_t* in,
                            const SplitPoints* split_list, int verbose, BitOutput output) {
  // Values other than 0 and 1, negative ones included, select the full search.
  const BlockType type = btype == 0 || btype == 1 ? BlockType{btype} : BlockType::DYNAMIC;
  return {clamped(options), type, in, manual_starts_from(split_list), verbose, output};
}

void hand_back(const Cuts& starts, SplitPoints* list) {
  if (list == nullptr) return;
  std::free(list->points);
  // The pointer and count are cleared before growing, so that the new array starts empty and does
  // not build on freed memory.
  list->points = nullptr;
  list->count = 0;
  std::ranges::copy(starts, extend_growable(&list->points, &list->count, starts.size()));
}

}  // namespace
}  // namespace vorlix

void VorlixDeflate(const CompressionOptions* options, int btype, int final, const uint8_t* in,
                   uint64_t insize, uint8_t* bit_pos, uint8_t** out, uint64_t* out_size,
                   SplitPoints* split_list) {
  using namespace vorlix;
  const DeflateRequest request =
      make_request(*options, btype, in, split_list, options->verbose, {bit_pos, out, out_size});
  // The output may already hold earlier data; the summary reports only what this call adds.
  const uint64_t size_before = *out_size;

  Cuts gathered;
  // With parts of 128 MiB, 300 MiB make parts of 128, 128 and 44 MiB. Every part gets the full
  // list of manual starts and continues at the bit where the last one stopped.
  for (size_t start = 0; start < insize; start += MASTER_BLOCK_SIZE) {
    const size_t end = std::min(start + MASTER_BLOCK_SIZE, insize);
    // Only the last part may carry the final mark, or a decoder would stop early.
    const Cuts starts = deflate_part(request, {start, end}, final != 0 && end == insize);
    // Parts run in input order, so appending keeps the list ascending.
    gathered.insert(gathered.end(), starts.begin(), starts.end());
  }
  hand_back(gathered, split_list);
  if (options->verbose > 1) print_size_summary(low32(insize), 0, low32(*out_size - size_before));
}

void VorlixDeflatePart(const CompressionOptions* options, int btype, int final, const uint8_t* in,
                       uint64_t instart, uint64_t inend, uint8_t* bit_pos, uint8_t** out,
                       uint64_t* out_size, int verbose, SplitPoints* split_list) {
  using namespace vorlix;
  const DeflateRequest request =
      make_request(*options, btype, in, split_list, verbose, {bit_pos, out, out_size});
  // An empty range is still passed on, unlike in VorlixDeflate, whose loop would not run.
  hand_back(deflate_part(request, {instart, inend}, final != 0), split_list);
}
