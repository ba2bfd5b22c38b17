#include "lz77_parsing/block_context.h"

#include "lz77_parsing/match_length.h"

namespace vorlix {
namespace {

// A shortcut has this much of its run behind it, and more than this ahead. One ordinary position
// lies between two shortcuts.
constexpr size_t RUN_BEHIND = MAX_MATCH;
constexpr size_t RUN_AHEAD = 2 * MAX_MATCH + 1;
constexpr size_t FIRST_SHORTCUT = MAX_MATCH + 2;

Vector<size_t> find_run_shortcuts(const uint8_t* data, ByteRange block) {
  Vector<size_t> shortcuts;
  // Any run that is long enough takes in two successive samples.
  for (size_t sample = block.start; sample + MAX_MATCH < block.end; sample += MAX_MATCH) {
    if (data[sample] != data[sample + MAX_MATCH]) continue;
    const size_t run_end = end_of_run(data, sample, block.end);
    if (run_end <= sample + MAX_MATCH) continue;
    size_t run_start = sample;
    while (run_start > block.start && data[run_start - 1] == data[sample]) --run_start;

    size_t pos = std::max(run_start + RUN_BEHIND, block.start + FIRST_SHORTCUT);
    for (; pos + RUN_AHEAD < run_end; pos += MAX_MATCH + 1) shortcuts.push_back(pos);
    sample = run_end - MAX_MATCH;
  }
  return shortcuts;
}

}  // namespace

BlockContext block_context_init(const MatchMemo& part_memo, ByteRange block, bool add_memo) {
  return {.data = part_memo.data,
          .block = block,
          .memo = block_memo_init(part_memo, block, add_memo),
          .run_shortcuts = find_run_shortcuts(part_memo.data, block),
          .known_passes = {}};
}

}  // namespace vorlix
