// The size of the cheapest dynamic header, found without building any of them.
#pragma once

#include "deflate_coding/deflate_tables.h"

namespace vorlix {

// The least tree_header_size over header_trials(ohh), in bits.
unsigned tree_header_min_size(const CodeLengths& lengths, bool ohh);

}  // namespace vorlix
