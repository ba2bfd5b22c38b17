// Where the splitter cuts depends erratically on how many positions it probes in a round. With
// MODE_TEST_REC it runs with one count after another, a batch of `threads` at a time.
#pragma once

#include "block_driver/split_run.h"

namespace vorlix {

// Counts up from 2 until `testrec_mui` counts past the last batch that improved. With MODE_MAX_REC,
// where the count is a spacing, it halves instead from above the number of tokens.
BestSplit search_probe_counts(const CostBasis& basis);

}  // namespace vorlix
