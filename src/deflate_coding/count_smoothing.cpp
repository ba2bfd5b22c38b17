#include "deflate_coding/count_smoothing.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "deflate_coding/deflate_tables.h"

namespace vorlix {
namespace {

using Counts = std::span<uint32_t>;

Counts without_trailing_zeros(Counts counts) {
  size_t length = counts.size();
  while (length > 0 && counts[length - 1] == 0) --length;
  return counts.first(length);
}

// Calls visit(start, end) for each stretch between the runs that the header already codes well:
// five or more zeros, or seven or more of another count. The runs are found before the first call.
template <typename Visit>
void for_each_rough_stretch(Counts counts, Visit visit) {
  // As flags, which compilers work out a vector at a time and the C library searches as quickly.
  const size_t size = counts.size();
  std::array<char, LITLEN_SYMBOLS + 6> repeats{};
  std::array<char, LITLEN_SYMBOLS> opens_run;
  for (size_t i = 0; i + 1 < size; ++i) repeats[i] = counts[i] == counts[i + 1] ? 1 : 0;
  for (size_t i = 0; i < size; ++i) {
    const int five = repeats[i] & repeats[i + 1] & repeats[i + 2] & repeats[i + 3];
    const int enough = (counts[i] == 0 ? 1 : 0) | (repeats[i + 4] & repeats[i + 5]);
    opens_run[i] = static_cast<char>(five & enough);
  }

  for (size_t start = 0; start < size;) {
    const size_t end = std::min(std::string_view(opens_run.data(), size).find('\1', start), size);
    visit(start, end);
    start = std::string_view(repeats.data(), size + 1).find('\0', end) + 1;
  }
}

int64_t sum_of(Counts counts) {
  int64_t sum = 0;
  for (const uint32_t count : counts) sum += count;
  return sum;
}

void level_stride(Counts stride, int64_t sum) {
  const auto length = std::ssize(stride);
  if (length < 4 || sum == 0) return;
  const int64_t mean = std::max<int64_t>((sum + length / 2) / length, 1);
  std::ranges::fill(stride, static_cast<uint32_t>(mean));
}

// One missing symbol breaks a run of lengths, and costs little to admit where others are as rare.
void fill_lone_zeros(Counts counts, size_t nonzeros) {
  const bool has_rare = std::ranges::any_of(counts, [](uint32_t n) { return n > 0 && n < 4; });
  if (!has_rare || counts.size() - nonzeros >= 6) return;
  for (size_t i = 1; i + 1 < counts.size(); ++i) {
    if (counts[i - 1] != 0 && counts[i] == 0 && counts[i + 1] != 0) counts[i] = 1;
  }
}

// These two level the stride that begins at `start`, and return its end, which is at most `stop`.

size_t level_near_opening_mean(Counts counts, size_t start, size_t stop) {
  constexpr int64_t TOLERANCE = 4;
  const bool looks_ahead = start > 0 && start + 4 <= counts.size();
  const int64_t limit = looks_ahead ? (sum_of(counts.subspan(start, 4)) + 2) / 4 : counts[start];
  size_t end = start + 1;
  int64_t sum = counts[start];
  while (end < stop && std::abs(counts[end] - limit) < TOLERANCE) sum += counts[end++];
  level_stride(counts.subspan(start, end - start), sum);
  return end;
}

size_t level_near_running_mean(Counts counts, size_t start, size_t stop) {
  // The limit is in 256ths of a count.
  constexpr int64_t UNIT = 256;
  constexpr int64_t TOLERANCE = 1240;
  constexpr int64_t OPENING_BIAS = 420;
  constexpr int64_t FOURTH_COUNT_BIAS = 120;

  int64_t limit = start + 3 <= counts.size()
                      ? UNIT * sum_of(counts.subspan(start, 3)) / 3 + OPENING_BIAS
                      : UNIT * counts[start];
  size_t end = start + 1;
  int64_t sum = counts[start];
  while (end < stop) {
    const int64_t deviation = UNIT * counts[end] - limit;
    if (deviation < -TOLERANCE || deviation >= TOLERANCE) break;
    sum += counts[end++];
    const auto stride = static_cast<int64_t>(end - start);
    if (stride >= 4) limit = (UNIT * sum + stride / 2) / stride;
    if (stride == 4) limit += FOURTH_COUNT_BIAS;
  }
  level_stride(counts.subspan(start, end - start), sum);
  return end;
}

}  // namespace

void smooth_counts_for_rle(Counts counts) {
  counts = without_trailing_zeros(counts);
  for_each_rough_stretch(counts, [&](size_t start, size_t stop) {
    if (start > 0) --start;  // The last count of a run opens the stride that follows it.
    while (start < stop) start = level_near_opening_mean(counts, start, stop);
  });
}

void smooth_counts_for_rle_brotli(Counts counts) {
  counts = without_trailing_zeros(counts);
  const size_t nonzeros = counts.size() - static_cast<size_t>(std::ranges::count(counts, 0U));
  if (nonzeros < 16) return;
  fill_lone_zeros(counts, nonzeros);
  if (nonzeros < 28) return;
  for_each_rough_stretch(counts, [&](size_t start, size_t stop) {
    while (start < stop) start = level_near_running_mean(counts, start, stop);
  });
}

}  // namespace vorlix
