// The plain loop mispredicts a branch or two at every position, on how many matches it has and how
// long they are. The vector loops have none of that for short matches: the eight cells that those
// can reach stay in registers and slide along, and all eight lengths are tried at once, whether
// there is a match or not. Long matches come in streaks, so branching on them costs less.
//
// Every lane does the additions of the plain loop in the same order, and every cell meets its
// candidates in the same order, so the results agree to the bit.
#include "lz77_parsing/relaxation.h"

#include <utility>

#if defined(__x86_64__)
#if !defined(__clang__)
// GCC 12 warns of the lanes that its own AVX-512 intrinsics leave undefined on purpose.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

namespace vorlix {
namespace {

// With a mask, because compilers turn a conditional into a branch here, and it is a toss-up.
void relax_cell(Cells cells, size_t cell, double cost, Step step) {
  const auto kept = std::bit_cast<uint32_t>(cells.last_steps[cell]);
  const uint32_t cheaper = cost < cells.path_costs[cell] ? ~0U : 0U;
  cells.last_steps[cell] =
      std::bit_cast<Step>(kept ^ ((kept ^ std::bit_cast<uint32_t>(step)) & cheaper));
  cells.path_costs[cell] = std::min(cells.path_costs[cell], cost);
}

Cells next_cell(Cells cells) { return {cells.path_costs + 1, cells.last_steps + 1}; }

MatchCursor relax_plainly(const CostModel& model, const uint8_t* data, ByteRange sources,
                          MatchCursor matches, Cells cells) {
  for (size_t pos = sources.start; pos < sources.end; ++pos) {
    const double cost = *cells.path_costs;
    const double unbeatable = cost + model.min_match_cost;
    const auto relax_match = [&](unsigned shortest, unsigned longest, unsigned dist) {
      const unsigned symbol = dist_symbol(dist);
      for (unsigned length = shortest; length <= longest; ++length) {
        if (cells.path_costs[length] <= unbeatable) continue;
        relax_cell(cells, length, cost + match_cost(model, length, symbol),
                   match_step(length, dist));
      }
    };
    for_each_short_match(matches, relax_match);
    matches = for_each_long_match(matches, relax_match);
    relax_cell(cells, 1, cost + model.literal[data[pos]], LITERAL);
    cells = next_cell(cells);
  }
  return matches;
}

#if defined(__x86_64__)

// ---- What the vector loops share. A lane holds a Step as dist << 16 | length. ----

#define AVX2 gnu::target("avx2")
#define AVX512 gnu::target("avx512f,avx512vl")

// By short_ends: the byte shuffle that gives each short length its distance, or 0 if it has none.
alignas(16) constexpr auto SPREAD_DISTANCES =
    tabulate<std::array<uint16_t, SHORT_LENGTHS>, 256>([](unsigned short_ends) {
      return tabulate<uint16_t, SHORT_LENGTHS>([=](unsigned lane) {
        const unsigned word = BITS_SET[short_ends % (1U << lane)];
        return short_ends >> lane == 0 ? 0x8080 : 0x0100 + 0x0202 * word;
      });
    });

[[AVX2]] __m256i short_distances(MatchCursor matches) {
  const auto& shuffle = SPREAD_DISTANCES[matches.short_ends()];
  return _mm256_cvtepu16_epi32(
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(matches.words)),
                       _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.data()))));
}

[[AVX2]] __m256i short_steps(__m256i dists) {
  return _mm256_slli_epi32(dists, 16) | _mm256_setr_epi32(3, 4, 5, 6, 7, 8, 9, 10);
}

// Written as a floating-point number, 2 * dist - 1 shows the distance's symbol in the low four bits
// of its exponent and the first bit of its fraction. Those five bits are its slot in a table of
// costs. No match at all gives 0 instead, and slot 0 is no symbol's.
constexpr size_t DIST_SLOTS = 32;
constexpr auto SLOT_OF_SYMBOL = tabulate<uint8_t, USED_DIST_SYMBOLS>([](unsigned symbol) {
  const auto odd = static_cast<float>(2 * DIST_SYMBOL_BASE[symbol] - 1);
  return (std::bit_cast<uint32_t>(odd) >> 22) % DIST_SLOTS;
});

[[AVX2]] __m256i doubled_less_one(__m256i dists) {
  return _mm256_subs_epu16(_mm256_add_epi32(dists, dists), _mm256_set1_epi32(1));
}

// Of its symbol, and of its extra bits.
std::pair<double, double> dist_costs_of(const CostModel& model, unsigned dist) {
  static constexpr auto EXTRA =
      tabulate<double, USED_DIST_SYMBOLS>([](unsigned symbol) { return DIST_EXTRA_BITS[symbol]; });
  const unsigned symbol = dist_symbol(dist);
  return {model.dist[symbol], EXTRA[symbol]};
}

// The lengths from `shortest` to `longest` at one distance.
struct LongMatch {
  unsigned shortest;
  unsigned longest;
  unsigned dist;

  int step(unsigned length) const { return static_cast<int>(dist << 16 | length); }

  // Backs up to a vector boundary. A load can then take its data from the store that the position
  // before made, without waiting for that to reach the cache.
  unsigned first_aligned(Cells cells, unsigned lanes) const {
    const auto cell = reinterpret_cast<uintptr_t>(cells.path_costs + shortest) / sizeof(double);
    return shortest - static_cast<unsigned>(cell % lanes);
  }
};

// By length symbol less FIRST_LENGTH_SYMBOL: its longest length. One more entry stops a loop.
constexpr auto SYMBOL_ENDS = [] {
  std::array<uint16_t, USED_LITLEN_SYMBOLS - FIRST_LENGTH_SYMBOL + 1> ends{};
  for (uint16_t length = MIN_MATCH; length <= MAX_MATCH; ++length) {
    ends[LENGTH_SYMBOL[length] - FIRST_LENGTH_SYMBOL] = length;
  }
  ends.back() = MAX_MATCH + 1;
  return ends;
}();

// A match with fewer lengths than this is done sooner with vectors than with the shortcut below.
constexpr unsigned WIDE_MATCH = 48;

// For a match that also held at the position before, if that cost no more than this one. From
// there, each cell was offered a match of one byte more, and at this same distance: a nearer one
// would, less its first byte, be a nearer match here. One byte more costs the same unless it takes
// the next length symbol. So only the longest length of each symbol can be any cheaper from here.
// If the position before passed over a cell in this way too, a still earlier offer was as cheap.
void relax_symbol_ends(const CostModel& model, double cost, LongMatch match, Cells cells) {
  const auto [dist_cost, extra] = dist_costs_of(model, match.dist);
  const uint16_t* end = &SYMBOL_ENDS[LENGTH_SYMBOL[match.shortest] - FIRST_LENGTH_SYMBOL];
  for (; *end <= match.longest; ++end) {
    const double tried = cost + ((model.length[*end] + dist_cost) + extra);
    if (tried < cells.path_costs[*end]) {
      cells.last_steps[*end] = match_step(*end, match.dist);
      cells.path_costs[*end] = tried;
    }
  }
}

// A Window holds the cells MIN_MATCH to MAX_SHORT_MATCH after the source; their copies in memory
// are out of date meanwhile.
template <typename Window>
MatchCursor relax_with(const CostModel& model, const uint8_t* data, ByteRange sources,
                       MatchCursor matches, Cells cells) {
  Window window(model, cells);
  double cost = *cells.path_costs;
  double previous_cost = UNREACHED_COST;
  for (size_t pos = sources.start; pos < sources.end; ++pos) {
    window.relax_short(cost, matches);
    matches = for_each_long_match(matches, [&](unsigned shortest, unsigned longest, unsigned dist) {
      const LongMatch match = {shortest, longest, dist};
      if (longest - shortest >= WIDE_MATCH && cost >= previous_cost && pos > dist &&
          data[pos - 1] == data[pos - 1 - dist]) {
        relax_symbol_ends(model, cost, match, cells);
      } else {
        Window::relax_long(model, cost, match, cells);
      }
    });
    window.slide(cells);
    relax_cell(cells, 1, cost + model.literal[data[pos]], LITERAL);
    cells = next_cell(cells);
    previous_cost = cost;
    cost = *cells.path_costs;
  }
  window.put_back(cells);
  return matches;
}

// ---- AVX2: four costs to a register ----

struct Avx2Window {
  __m256d near_costs;
  __m256d far_costs;
  __m256i steps;
  const double* length_costs;
  alignas(16) std::array<std::array<double, 2>, DIST_SLOTS> cost_and_extra;

  [[AVX2]] Avx2Window(const CostModel& model, Cells cells)
      : near_costs(_mm256_loadu_pd(cells.path_costs + MIN_MATCH)),
        far_costs(_mm256_loadu_pd(cells.path_costs + MIN_MATCH + 4)),
        steps(_mm256_loadu_si256(reinterpret_cast<__m256i*>(cells.last_steps + MIN_MATCH))),
        length_costs(&model.length[MIN_MATCH]) {
    cost_and_extra[0] = {UNREACHED_COST, 0};
    for (size_t symbol = 0; symbol < USED_DIST_SYMBOLS; ++symbol) {
      cost_and_extra[SLOT_OF_SYMBOL[symbol]] = {model.dist[symbol], 1.0 * DIST_EXTRA_BITS[symbol]};
    }
  }

  // Plain loads beat the gather instruction on most processors.
  [[AVX2]] __m256d match_costs(const uint32_t* slots, const double* lengths) const {
    const auto pair = [&](size_t lane) { return cost_and_extra[slots[lane]].data(); };
    const __m256d even = _mm256_loadu2_m128d(pair(2), pair(0));
    const __m256d odd = _mm256_loadu2_m128d(pair(3), pair(1));
    return (_mm256_loadu_pd(lengths) + _mm256_unpacklo_pd(even, odd)) +
           _mm256_unpackhi_pd(even, odd);
  }

  [[AVX2]] void relax_short(double cost, MatchCursor matches) {
    const __m256i dists = short_distances(matches);
    const __m256i bits = _mm256_castps_si256(_mm256_cvtepi32_ps(doubled_less_one(dists)));
    const auto slots = std::bit_cast<std::array<uint32_t, 8>>(_mm256_srli_epi32(bits, 22) &
                                                              _mm256_set1_epi32(DIST_SLOTS - 1));
    const __m256d near = cost + match_costs(&slots[0], length_costs);
    const __m256d far = cost + match_costs(&slots[4], length_costs + 4);
    const __m256 halves = _mm256_shuffle_ps(
        _mm256_castpd_ps(_mm256_cmp_pd(near, near_costs, _CMP_LT_OQ)),
        _mm256_castpd_ps(_mm256_cmp_pd(far, far_costs, _CMP_LT_OQ)), _MM_SHUFFLE(2, 0, 2, 0));
    const __m256i cheaper =
        _mm256_permute4x64_epi64(_mm256_castps_si256(halves), _MM_SHUFFLE(3, 1, 2, 0));
    steps = _mm256_blendv_epi8(steps, short_steps(dists), cheaper);
    near_costs = _mm256_min_pd(near, near_costs);
    far_costs = _mm256_min_pd(far, far_costs);
  }

  [[AVX2]] static void relax_long(const CostModel& model, double cost, LongMatch match,
                                  Cells cells) {
    const auto [dist_cost, extra] = dist_costs_of(model, match.dist);
    const __m256i before = _mm256_set1_epi64x(match.step(match.shortest - 1));
    const __m256i last = _mm256_set1_epi64x(match.step(match.longest));
    const __m256i low_halves = _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0);

    unsigned length = match.first_aligned(cells, 4);
    __m256i tried = _mm256_set1_epi64x(match.step(length)) + _mm256_setr_epi64x(0, 1, 2, 3);
    for (; length <= match.longest; length += 4, tried += 4) {
      const __m256d costs = cost + ((_mm256_loadu_pd(&model.length[length]) + dist_cost) + extra);
      const __m256d held = _mm256_load_pd(cells.path_costs + length);
      const __m256i cheaper = (tried > before) & ~(tried > last) & (costs < held);
      _mm256_store_pd(cells.path_costs + length,
                      _mm256_blendv_pd(held, costs, _mm256_castsi256_pd(cheaper)));
      // A step is never negative, so its top bit is free to choose it by.
      const __m128 marked = _mm256_castps256_ps128(
          _mm256_permutevar8x32_ps(_mm256_castsi256_ps(tried | (~cheaper << 31)), low_halves));
      auto* kept = reinterpret_cast<__m128i*>(cells.last_steps + length);
      _mm_storeu_si128(kept, _mm_castps_si128(_mm_blendv_ps(
                                 marked, _mm_castsi128_ps(_mm_loadu_si128(kept)), marked)));
    }
  }

  [[AVX2]] static __m256d shifted(__m256d costs, __m256d incoming) {
    return _mm256_permute4x64_pd(_mm256_blend_pd(costs, incoming, 1), _MM_SHUFFLE(0, 3, 2, 1));
  }

  [[AVX2]] void slide(Cells cells) {
    cells.path_costs[MIN_MATCH] = near_costs[0];
    cells.last_steps[MIN_MATCH] = std::bit_cast<Step>(_mm256_cvtsi256_si32(steps));
    const int incoming = std::bit_cast<int>(cells.last_steps[MAX_SHORT_MATCH + 1]);
    near_costs = shifted(near_costs, far_costs);
    far_costs = shifted(far_costs, _mm256_set1_pd(cells.path_costs[MAX_SHORT_MATCH + 1]));
    steps = _mm256_permutevar8x32_epi32(_mm256_blend_epi32(steps, _mm256_set1_epi32(incoming), 1),
                                        _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0));
  }

  [[AVX2]] void put_back(Cells cells) const {
    _mm256_storeu_pd(cells.path_costs + MIN_MATCH, near_costs);
    _mm256_storeu_pd(cells.path_costs + MIN_MATCH + 4, far_costs);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells.last_steps + MIN_MATCH), steps);
  }
};

[[AVX2, gnu::flatten]] MatchCursor relax_avx2(const CostModel& model, const uint8_t* data,
                                              ByteRange sources, MatchCursor matches, Cells cells) {
  return relax_with<Avx2Window>(model, data, sources, matches, cells);
}

// ---- AVX-512: eight costs to a register, and the table of distance costs in four more ----

struct Avx512Window {
  __m512d costs;
  __m256i steps;
  __m512d length_costs;
  __m512d dist_costs[DIST_SLOTS / 8]{};
  __m512d extra_by_exponent[DIST_SLOTS / 16]{};

  [[AVX512]] Avx512Window(const CostModel& model, Cells cells)
      : costs(_mm512_loadu_pd(cells.path_costs + MIN_MATCH)),
        steps(_mm256_loadu_epi32(cells.last_steps + MIN_MATCH)),
        length_costs(_mm512_loadu_pd(&model.length[MIN_MATCH])) {
    std::array<double, DIST_SLOTS> by_slot = {UNREACHED_COST};
    std::array<double, DIST_SLOTS / 2> extra{};
    for (size_t symbol = 0; symbol < USED_DIST_SYMBOLS; ++symbol) {
      by_slot[SLOT_OF_SYMBOL[symbol]] = model.dist[symbol];
      extra[SLOT_OF_SYMBOL[symbol] / 2] = DIST_EXTRA_BITS[symbol];
    }
    for (size_t i = 0; i < 4; ++i) dist_costs[i] = _mm512_loadu_pd(&by_slot[8 * i]);
    for (size_t i = 0; i < 2; ++i) extra_by_exponent[i] = _mm512_loadu_pd(&extra[8 * i]);
  }

  [[AVX512]] void relax_short(double cost, MatchCursor matches) {
    const __m256i dists = short_distances(matches);
    const __m512i bits = _mm512_castpd_si512(_mm512_cvtepi32_pd(doubled_less_one(dists)));
    const __m512i slots = bits >> 51;
    const __m512d dist_cost =
        _mm512_mask_blend_pd(_mm512_test_epi64_mask(slots, _mm512_set1_epi64(16)),
                             _mm512_permutex2var_pd(dist_costs[0], slots, dist_costs[1]),
                             _mm512_permutex2var_pd(dist_costs[2], slots, dist_costs[3]));
    const __m512d extra =
        _mm512_permutex2var_pd(extra_by_exponent[0], bits >> 52, extra_by_exponent[1]);
    const __m512d tried = cost + ((length_costs + dist_cost) + extra);
    steps = _mm256_mask_mov_epi32(steps, _mm512_cmplt_pd_mask(tried, costs), short_steps(dists));
    costs = _mm512_min_pd(tried, costs);
  }

  [[AVX512]] static void relax_long(const CostModel& model, double cost, LongMatch match,
                                    Cells cells) {
    const auto [dist_cost, extra] = dist_costs_of(model, match.dist);
    const __m256i first = _mm256_set1_epi32(match.step(match.shortest));
    const __m256i span = _mm256_set1_epi32(static_cast<int>(match.longest - match.shortest));

    unsigned length = match.first_aligned(cells, 8);
    __m256i tried = _mm256_add_epi32(_mm256_set1_epi32(match.step(length)),
                                     _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (; length <= match.longest; length += 8) {
      const __mmask8 in_match = _mm256_cmple_epu32_mask(_mm256_sub_epi32(tried, first), span);
      const __m512d sums = cost + ((_mm512_loadu_pd(&model.length[length]) + dist_cost) + extra);
      const __m512d held = _mm512_load_pd(cells.path_costs + length);
      const __mmask8 cheaper = _mm512_mask_cmplt_pd_mask(in_match, sums, held);
      _mm512_store_pd(cells.path_costs + length, _mm512_mask_min_pd(held, in_match, sums, held));
      Step* kept = cells.last_steps + length;
      _mm256_storeu_epi32(kept, _mm256_mask_mov_epi32(_mm256_loadu_epi32(kept), cheaper, tried));
      tried = _mm256_add_epi32(tried, _mm256_set1_epi32(8));
    }
  }

  [[AVX512]] void slide(Cells cells) {
    cells.path_costs[MIN_MATCH] = costs[0];
    cells.last_steps[MIN_MATCH] = std::bit_cast<Step>(_mm256_cvtsi256_si32(steps));
    const __m512d next_cost = _mm512_set1_pd(cells.path_costs[MAX_SHORT_MATCH + 1]);
    const int next_step = std::bit_cast<int>(cells.last_steps[MAX_SHORT_MATCH + 1]);
    costs = _mm512_castsi512_pd(
        _mm512_alignr_epi64(_mm512_castpd_si512(next_cost), _mm512_castpd_si512(costs), 1));
    steps = _mm256_alignr_epi32(_mm256_set1_epi32(next_step), steps, 1);
  }

  [[AVX512]] void put_back(Cells cells) const {
    _mm512_storeu_pd(cells.path_costs + MIN_MATCH, costs);
    _mm256_storeu_epi32(cells.last_steps + MIN_MATCH, steps);
  }
};

[[AVX512, gnu::flatten]] MatchCursor relax_avx512(const CostModel& model, const uint8_t* data,
                                                  ByteRange sources, MatchCursor matches,
                                                  Cells cells) {
  return relax_with<Avx512Window>(model, data, sources, matches, cells);
}

constexpr std::array RELAXATIONS = {relax_plainly, relax_avx2, relax_avx512};

size_t supported_relaxations() {
  if (!__builtin_cpu_supports("avx2")) return 1;
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") ? 3 : 2;
}

#else

constexpr std::array RELAXATIONS = {relax_plainly};

size_t supported_relaxations() { return 1; }

#endif

}  // namespace

std::span<const Relaxation> relaxations_for(const CostModel& model) {
  // The vector loops leave out the test against min_match_cost.
  return std::span(RELAXATIONS).first(model.min_match_cost_is_exact ? supported_relaxations() : 1);
}

}  // namespace vorlix
