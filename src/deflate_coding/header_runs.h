// The run-length coding of the code lengths in a dynamic block's header (RFC 1951, section 3.2.7).
// Using every repeat symbol wherever it fits is not always cheapest, as each needs a codeword too,
// so several ways are tried.
#pragma once

#include <algorithm>
#include <span>

#include "deflate_coding/deflate_tables.h"

namespace vorlix {

inline constexpr unsigned CODE_LENGTH_SYMBOLS = 19;
inline constexpr unsigned MAX_CODE_LENGTH_BITS = 7;
inline constexpr unsigned REPEAT_PREVIOUS = 16;  // 3 to 6 times.
inline constexpr unsigned SHORT_ZEROS = 17;      // 3 to 10.
inline constexpr unsigned LONG_ZEROS = 18;       // 11 to 138.
inline constexpr std::array<uint8_t, CODE_LENGTH_SYMBOLS> CODE_LENGTH_EXTRA_BITS = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

inline constexpr unsigned MAX_HEADER_LENGTHS = USED_LITLEN_SYMBOLS + USED_DIST_SYMBOLS;
inline constexpr unsigned HEADER_COUNT_BITS = 5 + 5 + 4;  // HLIT, HDIST and HCLEN.
inline constexpr unsigned MIN_CODE_LENGTHS_SENT = 4;
inline constexpr unsigned CODE_LENGTH_FIELD_BITS = 3;

// One way to code the runs.
struct HeaderTrial {
  bool use16;
  bool use17;
  bool use18;
  bool split8;  // Eight repeats as 4 + 4, not 6 and two plain lengths.
  bool split7;  // Seven as 4 + 3, not 6 and one.
};

// 8 trials, or 20 with `ohh`, in order of preference.
std::span<const HeaderTrial> header_trials(bool ohh);

// The lengths that a header sends: both alphabets as one sequence, each without trailing zeros.
struct HeaderRuns {
  unsigned litlens_sent;
  unsigned dists_sent;
  size_t count;
  std::array<uint8_t, MAX_HEADER_LENGTHS + 1> sequence;
  std::array<uint16_t, MAX_HEADER_LENGTHS + 1> starts;  // Of each run, and then the end.

  unsigned value(size_t run) const { return sequence[starts[run]]; }
  unsigned length(size_t run) const { return unsigned{starts[run + 1]} - starts[run]; }
};

HeaderRuns find_header_runs(const CodeLengths& lengths);

// Calls emit(symbol, extra_value) for each symbol that codes `run` times `value`.
template <typename Emit>
void code_run(unsigned value, unsigned run, HeaderTrial trial, Emit emit) {
  const auto repeat = [&](unsigned symbol, unsigned least, unsigned most) {
    const unsigned taken = std::min(run, most);
    emit(symbol, taken - least);
    return taken;
  };
  while (value == 0 && trial.use18 && run >= 11) run -= repeat(LONG_ZEROS, 11, 138);
  while (value == 0 && trial.use17 && run >= 3) run -= repeat(SHORT_ZEROS, 3, 10);
  if (trial.use16 && run >= 4) {
    emit(value, 0U);
    --run;
    while (run >= 3) {
      const bool split = (trial.split8 && run == 8) || (trial.split7 && run == 7);
      run -= repeat(REPEAT_PREVIOUS, 3, split ? 4 : 6);
    }
  }
  for (; run > 0; --run) emit(value, 0U);
}

}  // namespace vorlix
