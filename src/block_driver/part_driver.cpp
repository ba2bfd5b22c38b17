/*
 * Turns one range of the input into Deflate blocks. The full search first fills a memo of matches,
 * then cuts the range, optimises the blocks, reconsiders the cuts and writes the result; these
 * stages share one Part. That Part refers to the options and the memo without owning them, so both
 * must outlive it. Fixed and stored requests skip the search and report no cuts.
 */
#include "block_driver/part_driver.h"

#include <cstdio>

#include "block_driver/block_splitter.h"
#include "block_driver/parallel_blocks.h"
#include "block_driver/part_writer.h"
#include "block_driver/resplit.h"
#include "block_driver/worker_threads.h"
#include "deflate_coding/block_writer.h"
#include "deflate_coding/options.h"

namespace vorlix {
namespace {

// Each share of a parallel sweep has to fill its window first, so it should be several windows
// long. A few shares for each thread even out their speeds.
constexpr size_t LEAST_PAGES_PER_SHARE = 2 * WINDOW_SIZE / PAGE_POSITIONS;
constexpr size_t SHARES_PER_THREAD = 3;

// The shares are contiguous and cover all pages: 10 pages in 3 shares give 0-3, 3-6 and 6-10. A
// small part still gets one share, and 4 threads get at most 12. All shares add to one counter,
// hence the atomic.
void find_matches(const CompressionOptions& options, MatchMemo* memo) {
  const size_t pages = memo->pages.size();
  const size_t most_shares = options.threads > 1 ? SHARES_PER_THREAD * options.threads : 1;
  const size_t shares = std::clamp<size_t>(pages / LEAST_PAGES_PER_SHARE, 1, most_shares);
  std::atomic<size_t> words_taken = 0;
  for_each_in_parallel(options, shares, [&](size_t i) {
    memo_fill(memo, {pages * i / shares, pages * (i + 1) / shares}, &words_taken);
  });
}

// With splitting off, even the caller's own points are ignored. The result stays ascending because
// each automatic search starts at the last cut made.
Cuts choose_block_starts(const Part& part, const std::optional<ManualStarts>& manual) {
  const ByteRange range = part.memo.part;
  if (part.options.block_splitting == 0) return {};
  if (!manual) return split_input_range(part.options, part.memo, range);

  Cuts starts;
  const auto split_up_to = [&](size_t end) {
    if (!manual->auto_between) return;
    const size_t start = starts.empty() ? range.start : starts.back();
    const Cuts between = split_input_range(part.options, part.memo, {start, end});
    starts.insert(starts.end(), between.begin(), between.end());
  };
  for (const size_t point : manual->points) {
    // The points are for the whole input, so those of other parts, and those on this part's edges,
    // are dropped.
    if (point <= range.start || point >= range.end) continue;
    split_up_to(point);
    starts.push_back(point);
  }
  // The stretch after the last point has no point to trigger its search.
  split_up_to(range.end);
  return starts;
}

// A single block has no boundary to move.
bool wants_resplit(const CompressionOptions& options, const PartState& state) {
  return state.block_count() > 1 && !has_mode(options, MODE_NO_SPLIT_LAST);
}

void report_block_starts(const Part& part, const Cuts& offsets) {
  if (part.verbose <= 2 || offsets.empty()) return;
  std::fputs("!! BEST SPLIT POINTS FOUND: ", stderr);
  print_offsets(offsets, 0);
  std::fputs("\n", stderr);
}

Cuts optimize_part(const DeflateRequest& request, ByteRange range, bool final) {
  MatchMemo memo = part_memo_init(request.in, range);
  find_matches(request.options, &memo);
  const Part part = {request.options, memo, request.verbose};

  PartState state = optimize_blocks_parallel(part, choose_block_starts(part, request.manual));
  if (wants_resplit(part.options, state)) resplit_part(part, &state);
  write_part_blocks(part, state, final, request.output);
  report_block_starts(part, state.split_offsets);
  // A member of a local is not moved implicitly, so without the move the offsets would be copied.
  return std::move(state.split_offsets);
}

}  // namespace

Cuts deflate_part(const DeflateRequest& request, ByteRange range, bool final) {
  if (request.type == BlockType::DYNAMIC) return optimize_part(request, range, final);
  if (request.type == BlockType::FIXED) {
    // One parse reads each match once, so the memo gets no room.
    write_fixed_block(request.options, part_memo_init(request.in, range, 0), range, final,
                      request.output);
  } else {
    write_stored_blocks(final, {request.in + range.start, range.size()}, request.output);
  }
  return {};
}

}  // namespace vorlix
