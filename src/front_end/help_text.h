// What the program says about itself, on standard error.
#pragma once

namespace vorlix {

void print_banner();
void print_help();

}  // namespace vorlix
