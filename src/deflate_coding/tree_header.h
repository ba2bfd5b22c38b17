// The header of a dynamic block: the description of its two codes.
#pragma once

#include "deflate_coding/bit_output.h"
#include "deflate_coding/header_runs.h"

namespace vorlix {

// In bits.
unsigned tree_header_size(const HeaderRuns& runs, HeaderTrial trial);

// The first of the trials with the smallest size.
HeaderTrial cheapest_header_trial(const HeaderRuns& runs, bool ohh);

// `reversed` is the tie order of limited_code_lengths, which has no bearing on the size.
void tree_header_write(const HeaderRuns& runs, HeaderTrial trial, bool reversed, BitOutput output);

}  // namespace vorlix
