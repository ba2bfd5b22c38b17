/*
 * Prices and writes the description of a dynamic block's two codes. Pricing and writing share
 * build_code, which counts the symbols of the runs under a trial and derives the code that carries
 * them. A caller first picks a trial with cheapest_header_trial and then hands the same one to
 * tree_header_write.
 */
#include "deflate_coding/tree_header.h"

#include "deflate_coding/code_lengths.h"

namespace vorlix {
namespace {

// The code in which the header sends the lengths of the other two.
struct CodeLengthCode {
  std::array<uint32_t, CODE_LENGTH_SYMBOLS> cl_counts;
  std::array<uint8_t, CODE_LENGTH_SYMBOLS> cl_lengths;
  unsigned lengths_sent;
};

// Calls `emit` with a symbol and the value of its extra bits. Counting and writing both walk the
// runs through here, so for one trial they meet the same symbols in the same order.
template <typename Emit>
void code_all_runs(const HeaderRuns& runs, HeaderTrial trial, Emit emit) {
  for (size_t i = 0; i < runs.count; ++i) code_run(runs.value(i), runs.length(i), trial, emit);
}

CodeLengthCode build_code(const HeaderRuns& runs, HeaderTrial trial, bool reversed) {
  CodeLengthCode code{};
  code_all_runs(runs, trial, [&](unsigned symbol, unsigned) { ++code.cl_counts[symbol]; });
  HuffmanTree tree(MAX_CODE_LENGTH_BITS, reversed);
  limited_code_lengths(code.cl_counts, code.cl_lengths, &tree);
  // Zero lengths at the end of the sending order can be dropped, since a decoder takes the missing
  // ones as 0. If index 15 of the order holds the last nonzero length, 16 are sent.
  code.lengths_sent = CODE_LENGTH_SYMBOLS;
  while (code.lengths_sent > MIN_CODE_LENGTHS_SENT &&
         code.cl_lengths[CODE_LENGTH_ORDER[code.lengths_sent - 1]] == 0) {
    --code.lengths_sent;
  }
  return code;
}

}  // namespace

unsigned tree_header_size(const HeaderRuns& runs, HeaderTrial trial) {
  const CodeLengthCode code = build_code(runs, trial, false);
  unsigned bits = HEADER_COUNT_BITS + CODE_LENGTH_FIELD_BITS * code.lengths_sent;
  for (unsigned symbol = 0; symbol < CODE_LENGTH_SYMBOLS; ++symbol) {
    // An unused symbol has a count of 0 and so adds nothing.
    bits += code.cl_counts[symbol] * (code.cl_lengths[symbol] + CODE_LENGTH_EXTRA_BITS[symbol]);
  }
  return bits;
}

HeaderTrial cheapest_header_trial(const HeaderRuns& runs, bool ohh) {
  return std::ranges::min(header_trials(ohh), {},
                          [&](HeaderTrial trial) { return tree_header_size(runs, trial); });
}

void tree_header_write(const HeaderRuns& runs, HeaderTrial trial, bool reversed, BitOutput output) {
  const CodeLengthCode code = build_code(runs, trial, reversed);
  // Deflate stores these counts less their minimum: 30 distance lengths go out as 29.
  emit_bits(runs.litlens_sent - FIRST_LENGTH_SYMBOL, 5, output);
  emit_bits(runs.dists_sent - 1, 5, output);
  emit_bits(code.lengths_sent - MIN_CODE_LENGTHS_SENT, 4, output);
  for (const uint8_t symbol : std::span(CODE_LENGTH_ORDER).first(code.lengths_sent)) {
    emit_bits(code.cl_lengths[symbol], CODE_LENGTH_FIELD_BITS, output);
  }

  std::array<uint16_t, CODE_LENGTH_SYMBOLS> cl_codes;
  canonical_codes_from_lengths(code.cl_lengths, cl_codes);
  // Must be the trial that build_code counted, or a symbol could turn up that has no code.
  code_all_runs(runs, trial, [&](unsigned symbol, unsigned extra_value) {
    emit_code(cl_codes[symbol], code.cl_lengths[symbol], output);
    emit_bits(extra_value, CODE_LENGTH_EXTRA_BITS[symbol], output);
  });
}

}  // namespace vorlix
