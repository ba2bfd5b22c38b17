/*
 * Turns a block's code lengths into the runs that its header codes, and lists the ways of coding
 * them. The runs do not depend on the trial, so one set serves every trial.
 */
#include "deflate_coding/header_runs.h"

namespace vorlix {
namespace {

// `ohh` swaps the tag bits of symbols 16 and 18, and so the order of preference. Its entries 8 to
// 19 get tags 12 to 15, 20 to 23 and 28 to 31, which all use symbol 16.
constexpr HeaderTrial trial_from_tag(unsigned trial_tag, bool ohh) {
  return {.use16 = (trial_tag & (ohh ? 4 : 1)) != 0,
          .use17 = (trial_tag & 2) != 0,
          .use18 = (trial_tag & (ohh ? 1 : 4)) != 0,
          .split8 = (trial_tag & 8) != 0,
          .split7 = (trial_tag & 16) != 0};
}

constexpr auto PLAIN_TRIALS =
    tabulate<HeaderTrial, 8>([](unsigned i) { return trial_from_tag(i, false); });

// A split means nothing without symbol 16, so four tags of each further eight are left.
constexpr auto OHH_TRIALS = tabulate<HeaderTrial, 20>(
    [](unsigned i) { return trial_from_tag(i < 8 ? i : (i / 4 - 1) * 8 + 4 + i % 4, true); });

unsigned without_trailing_zeros(std::span<const uint8_t> lengths, unsigned most, unsigned least) {
  while (most > least && lengths[most - 1] == 0) --most;
  return most;
}

}  // namespace

std::span<const HeaderTrial> header_trials(bool ohh) {
  if (ohh) return OHH_TRIALS;
  return PLAIN_TRIALS;
}

HeaderRuns find_header_runs(const CodeLengths& lengths) {
  HeaderRuns runs;
  runs.litlens_sent =
      without_trailing_zeros(lengths.litlen, USED_LITLEN_SYMBOLS, FIRST_LENGTH_SYMBOL);
  runs.dists_sent = without_trailing_zeros(lengths.dist, USED_DIST_SYMBOLS, 1);
  const unsigned total = runs.litlens_sent + runs.dists_sent;
  std::copy_n(lengths.litlen.begin(), USED_LITLEN_SYMBOLS, runs.sequence.begin());
  // The distances overwrite the unsent zeros of the first alphabet, so they are copied second, and
  // the end mark goes in after them.
  std::copy_n(lengths.dist.begin(), USED_DIST_SYMBOLS, runs.sequence.begin() + runs.litlens_sent);
  runs.sequence[total] = MAX_CODE_BITS + 1;  // Ends the last run.

  size_t count = 0;
  runs.starts[0] = 0;
  for (unsigned i = 1; i <= total; ++i) {
    // The end of the current run moves on until the value changes: 8 8 8 0 0 gives starts 0, 3, 5.
    runs.starts[count + 1] = static_cast<uint16_t>(i);
    count += runs.sequence[i] != runs.sequence[i - 1] ? 1 : 0;
  }
  runs.count = count;
  return runs;
}

}  // namespace vorlix
