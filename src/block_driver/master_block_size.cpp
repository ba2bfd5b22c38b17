/*
 * Sets the part size from a build macro; the header's extern declaration gives the constant
 * external linkage.
 */
#include "block_driver/master_block_size.h"

namespace vorlix {

const size_t MASTER_BLOCK_SIZE = VORLIX_MASTER_BLOCK_SIZE;

}  // namespace vorlix
