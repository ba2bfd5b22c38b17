// The one thing in which the programs differ. It is linked in, so the engine is compiled only once.
#pragma once

#include <cstddef>

namespace vorlix {

// The most input that is split and optimised as a whole. Below 2 GiB.
extern const size_t MASTER_BLOCK_SIZE;

}  // namespace vorlix
