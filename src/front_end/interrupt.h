// A first CTRL+C does not stop the program: it has the work finished as soon as it can be.
#pragma once

#include "vorlix.h"

namespace vorlix {

void install_interrupt_handler();

// Before each job, so that a CTRL+C hurries only the job that it was pressed in.
void reset_iteration_limit(const CompressionOptions& options);

}  // namespace vorlix
