/*
 * Walks the steps from `start`, adding up lengths to find each position, and rereads literal
 * bytes, which steps don't hold.
 */
#include "lz77_parsing/parse.h"

namespace vorlix {

Lz77Tokens replay_into_tokens(const Parse& parse) {
  Lz77Tokens store = tokens_init(parse.data);
  tokens_reserve(parse.steps.size(), &store);
  size_t pos = parse.start;
  for (const Step step : parse.steps) {
    tokens_push(step.dist == 0 ? parse.data[pos] : step.length, step.dist, pos, &store);
    pos += step.length;
  }
  return store;
}

}  // namespace vorlix
