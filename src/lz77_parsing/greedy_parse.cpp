/*
 * Parses a range from front to back, taking the longest match found at each position or a literal
 * where no match is worth it. Matches come from the memo where it covers the position, and
 * otherwise from a hash search. In lazy mode a match is put off by one literal when the next
 * position offers a clearly better one.
 */
#include "lz77_parsing/greedy_parse.h"

#include "deflate_coding/options.h"
#include "lz77_parsing/match_hash.h"

namespace vorlix {
namespace {

struct GreedyFinder {
  MatchReader reader;
  Owned<MatchHash> hash;  // For the positions that the memo lacks.
  size_t end;
};

Step find_longest(GreedyFinder* finder, size_t pos) {
  MatchReader* reader = &finder->reader;
  if (pos < reader->page_end || memo_holds(*reader->memo, pos)) {
    reader_seek(reader, pos);
    return longest_match(reader->cursor, finder->end - pos);
  }
  // Built on first need and then kept for the rest of the parse, so a range that the memo covers
  // fully costs no hash.
  if (!finder->hash) finder->hash = match_hash_alloc(reader->memo->data, finder->end);
  return longest_match_search(finder->hash.get(), pos, MAX_MATCH);
}

// A far match spends about a literal's worth of bits more on its distance.
unsigned length_score(const CompressionOptions& options, Step step) {
  // A far match of length 3 scores 2, which is below MIN_MATCH, so lz77_greedy replaces it with a
  // literal.
  return step.length - (step.dist > options.length_score_distance ? 1U : 0U);
}

}  // namespace

Parse lz77_greedy(const CompressionOptions& options, const MatchMemo& memo, ByteRange range) {
  const bool lazy = has_mode(options, MODE_LAZY);
  GreedyFinder finder = {.reader = {.memo = &memo}, .hash = nullptr, .end = range.end};
  Parse parse = {.data = memo.data, .start = range.start, .steps = {}};
  parse.steps.reserve(range.size() / 4);

  size_t pos = range.start;
  // The step is counted before pos moves, because parse.data[pos] must still be its first byte.
  const auto take = [&](Step step) {
    parse.steps.push_back(step);
    count_step(step, parse.data[pos], &parse.counts);
    pos += step.length;
  };
  while (pos < range.end) {
    Step step = find_longest(&finder, pos);
    if (length_score(options, step) < MIN_MATCH) step = LITERAL;
    while (lazy && step != LITERAL && step.length < MAX_MATCH) {
      const Step next = find_longest(&finder, pos + 1);
      // The later match must score at least 2 more, to make up for the extra literal: after a 5, a
      // 6 is refused and a 7 is taken.
      if (length_score(options, next) <= length_score(options, step) + 1) break;
      take(LITERAL);
      step = next;
    }
    take(step);
  }
  return parse;
}

}  // namespace vorlix
