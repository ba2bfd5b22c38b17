// Eight trials are priced side by side, one in each lane of a vector. Only the cost of a trial's
// Huffman code matters, not its lengths, and that is the sum of the weights of all the packages.
// With so few symbols, sorting and merging can be done by minima and maxima alone, the same steps
// in every lane. The rare code that is too deep is priced again the ordinary way.
#include "deflate_coding/header_pricing.h"

#include <limits>
#include <numeric>

#include "deflate_coding/code_lengths.h"
#include "deflate_coding/header_runs.h"

namespace vorlix {
namespace {

constexpr size_t LANES = 8;
using Lanes = int16_t __attribute__((vector_size(LANES * sizeof(int16_t))));
using LaneCounts = std::array<Lanes, CODE_LENGTH_SYMBOLS>;

Lanes lane_min(Lanes a, Lanes b) { return a < b ? a : b; }
Lanes lane_max(Lanes a, Lanes b) { return a < b ? b : a; }
Lanes all_lanes(unsigned value) { return Lanes{} + static_cast<int16_t>(value); }

// How often each trial uses each kind of symbol for one run.
struct RunSymbols {
  Lanes plain;
  std::array<Lanes, 3> repeats;
};

// For eight trials: by whether the value is other than zero, and by the length of the run.
using TrialGroup = std::array<std::array<RunSymbols, MAX_HEADER_LENGTHS + 1>, 2>;

// The plain trials are the first eight of the longer list, in another order.
TrialGroup make_trial_group(size_t index) {
  const std::span<const HeaderTrial> trials = header_trials(true);
  TrialGroup group{};
  for (size_t lane = 0; lane < LANES; ++lane) {
    const HeaderTrial trial = trials[std::min(index * LANES + lane, trials.size() - 1)];
    for (const unsigned value : {0U, 1U}) {
      for (unsigned run = 1; run <= MAX_HEADER_LENGTHS; ++run) {
        std::array<int16_t, CODE_LENGTH_SYMBOLS> uses{};
        code_run(value, run, trial, [&](unsigned symbol, unsigned) { ++uses[symbol]; });
        RunSymbols& symbols = group[value][run];
        symbols.plain[lane] = uses[value];
        for (size_t i = 0; i < 3; ++i) symbols.repeats[i][lane] = uses[REPEAT_PREVIOUS + i];
      }
    }
  }
  return group;
}

template <size_t INDEX>
const TrialGroup& trial_group() {
  static const TrialGroup group = make_trial_group(INDEX);
  return group;
}

LaneCounts count_symbols(const HeaderRuns& runs, const TrialGroup& group) {
  LaneCounts counts{};
  std::array<Lanes, 3> repeats{};
  for (size_t run = 0; run < runs.count; ++run) {
    const unsigned value = runs.value(run);
    const RunSymbols& symbols = group[value != 0 ? 1 : 0][runs.length(run)];
    counts[value] += symbols.plain;
    for (size_t i = 0; i < 3; ++i) repeats[i] += symbols.repeats[i];
  }
  std::ranges::copy(repeats, counts.begin() + REPEAT_PREVIOUS);
  return counts;
}

// Everything in a header but the codewords of the runs.
Lanes field_bits(const LaneCounts& counts) {
  Lanes lengths_sent = all_lanes(MIN_CODE_LENGTHS_SENT);
  for (unsigned i = MIN_CODE_LENGTHS_SENT; i < CODE_LENGTH_SYMBOLS; ++i) {
    lengths_sent = counts[CODE_LENGTH_ORDER[i]] != 0 ? all_lanes(i + 1) : lengths_sent;
  }
  Lanes bits = all_lanes(HEADER_COUNT_BITS) + lengths_sent * all_lanes(CODE_LENGTH_FIELD_BITS);
  for (unsigned symbol = REPEAT_PREVIOUS; symbol < CODE_LENGTH_SYMBOLS; ++symbol) {
    bits += counts[symbol] * all_lanes(CODE_LENGTH_EXTRA_BITS[symbol]);
  }
  return bits;
}

struct HuffmanCost {
  Lanes bits;
  Lanes depth;
};

// A tree is its weight and, below that, its height: of equal weights the flattest merge first.
constexpr int HEIGHT_BITS = 5;
constexpr int16_t HEIGHT_MASK = (1 << HEIGHT_BITS) - 1;

// Adds a tree to the first `count` of `trees`, which are in descending order.
void insert_tree(Lanes tree, size_t count, LaneCounts* trees) {
  for (Lanes& held : std::span(*trees).first(count)) {
    const Lanes lighter = lane_min(held, tree);
    held = lane_max(held, tree);
    tree = lighter;
  }
  (*trees)[count] = tree;
}

HuffmanCost huffman_cost(const LaneCounts& counts) {
  LaneCounts trees;
  size_t count = 0;
  for (const Lanes weight : counts) {
    if (std::bit_cast<std::array<uint64_t, 2>>(weight) == std::array<uint64_t, 2>{}) continue;
    insert_tree(weight << HEIGHT_BITS, count++, &trees);
  }

  Lanes bits{};
  for (; count > 1; --count) {
    const Lanes light = trees[count - 1];
    const Lanes heavy = trees[count - 2];
    const Lanes weight = (light >> HEIGHT_BITS) + (heavy >> HEIGHT_BITS);
    const Lanes height = lane_max(light & HEIGHT_MASK, heavy & HEIGHT_MASK) + 1;
    // A symbol that only other lanes use is dropped, not merged.
    bits += light != 0 ? weight : Lanes{};
    insert_tree(light != 0 ? (weight << HEIGHT_BITS) | height : heavy, count - 2, &trees);
  }
  // Even a lone symbol takes a bit each time.
  return {.bits = lane_max(bits, trees[0] >> HEIGHT_BITS), .depth = trees[0] & HEIGHT_MASK};
}

unsigned limited_code_cost(const LaneCounts& lane_counts, size_t lane) {
  std::array<uint32_t, CODE_LENGTH_SYMBOLS> counts;
  std::ranges::transform(lane_counts, counts.begin(), [=](Lanes count) { return count[lane]; });
  std::array<uint8_t, CODE_LENGTH_SYMBOLS> lengths;
  HuffmanTree tree(MAX_CODE_LENGTH_BITS, false);
  limited_code_lengths(counts, lengths, &tree);
  return std::inner_product(counts.begin(), counts.end(), lengths.begin(), 0U);
}

unsigned min_size_in_group(const HeaderRuns& runs, const TrialGroup& group, unsigned best) {
  const LaneCounts counts = count_symbols(runs, group);
  const HuffmanCost code = huffman_cost(counts);
  const Lanes fields = field_bits(counts);
  const Lanes sizes = fields + code.bits;
  const Lanes too_deep = code.depth > all_lanes(MAX_CODE_LENGTH_BITS);
  const Lanes exact_sizes = too_deep ? all_lanes(std::numeric_limits<int16_t>::max()) : sizes;
  for (size_t lane = 0; lane < LANES; ++lane) {
    best = std::min(best, static_cast<unsigned>(exact_sizes[lane]));
  }
  // Limiting a code never makes it cheaper, so only a deep one that is ahead can still win.
  for (size_t lane = 0; lane < LANES; ++lane) {
    if (static_cast<unsigned>(sizes[lane]) < best) {
      best = std::min(best, static_cast<unsigned>(fields[lane]) + limited_code_cost(counts, lane));
    }
  }
  return best;
}

}  // namespace

unsigned tree_header_min_size(const CodeLengths& lengths, bool ohh) {
  const HeaderRuns runs = find_header_runs(lengths);
  unsigned best = min_size_in_group(runs, trial_group<0>(), std::numeric_limits<unsigned>::max());
  if (ohh) {
    best = min_size_in_group(runs, trial_group<1>(), best);
    best = min_size_in_group(runs, trial_group<2>(), best);
  }
  return best;
}

}  // namespace vorlix
